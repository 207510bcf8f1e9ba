#pragma once
// The quick-file pane docked at the left of the main window: a drive list,
// the folders of the chosen drive, a pattern box and the matching files of
// the chosen folder. Double-click, Enter or the pane's pop-up menu opens
// the selected files as documents. The pane is pointed at lastDirectory at
// start and when the Options are applied; the chosen pattern is kept in
// User/QuickFileLastFilter between runs.

#include <QListWidget>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QMenu;

// The folder list: the folders from the root down to the current one, each
// a step further in, then the folders inside the current one. Choosing a
// row (double-click or Enter) makes it the current folder.
class FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget *parent = nullptr);

    QString path() const { return m_path; }
    // Lists the folder and sends changed, also when it is the same folder
    // (its contents may have changed).
    void setPath(const QString &folder);

signals:
    void changed();

private:
    void choose(QListWidgetItem *item);

    QString m_path;
};

class QuickFilePane : public QWidget {
    Q_OBJECT
public:
    // popup: the main window's mnuQuickOpen.
    explicit QuickFilePane(QMenu *popup, QWidget *parent = nullptr);

    QComboBox *Drive1 = nullptr;
    FolderList *Dir1 = nullptr;
    QComboBox *Combo5 = nullptr;
    QListWidget *File1 = nullptr;

    // Fills the pattern box, restores the stored pattern and points the
    // lists at lastDirectory.
    void initQuickView();
    // Points the drive and folder lists at lastDirectory.
    void SetQuickView();
    // Opens every selected file, in list order, as a document.
    void QuickOpenFiles();

    // The folder and pattern the file list shows.
    QString filePath() const { return m_filePath; }
    QString filePattern() const { return m_filePattern; }
    // The drive entry chosen in Drive1 (a folder).
    QString drive() const;

public slots:
    void Drive1_Change();
    void Dir1_Change();
    void Combo5_Change();
    void Combo5_Click();
    void File1_DblClick();
    void File1_KeyUp(int keyCode);
    void File1_MouseDown(Qt::MouseButton button, const QPoint &globalPos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Drive1 offers the drives mounted now; the chosen one stays chosen.
    void refreshDrives();
    // Chooses the entry and lets the folder list follow it. A drive whose
    // folder cannot be read is the "Device unavailable" error (69).
    void setDrive(const QString &driveFolder);
    void pointAt(const QString &folder);
    void refreshFiles();

    QMenu *m_popup = nullptr;
    QString m_filePath;
    QString m_filePattern = QStringLiteral("*.*");
    // The drive the folder list is on, for going back to it when another
    // cannot be read.
    QString m_currentDrive;
};
