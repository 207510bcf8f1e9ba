/*
 * Builds the quick-file pane and runs its widgets as a chain. Choosing a drive lists that drive's
 * root in the folder list. The folder list's changed signal refreshes the file list from the
 * current folder and pattern. Editing or choosing a pattern refreshes the files and stores the
 * pattern's index. The constructor fills only the drive list, so initQuickView must run before
 * folders or files show. A drive that cannot be read comes back as a RuntimeError, which
 * SetQuickView catches.
 */
#include "QuickFilePane.h"

#include "Common.h"
#include "CommonPaths.h"
#include "ErrorReport.h"
#include "MainWindowLink.h"
#include "QuickFileLists.h"
#include "RuntimeError.h"
#include "SettingsStore.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// The error number Drive1_Change throws and SetQuickView looks for.
constexpr int DeviceUnavailable = 69;
// The one key code File1_KeyUp acts on; eventFilter turns both Return and keypad Enter into it.
constexpr int EnterKey = 13;

QString filterSection()
{
    return QStringLiteral("User");
}

QString filterKey()
{
    return QStringLiteral("QuickFileLastFilter");
}

// Every folder from the root down to this one.
QStringList foldersDownTo(const QString &folder)
{
    // Example: "/home/ann/web" gives "/", "/home", "/home/ann", "/home/ann/web". Each step drops
    // the last part or becomes "/", so the loop ends.
    QStringList chain;
    QString step = QDir::cleanPath(folder);
    while (true) {
        chain.prepend(step);
        if (step == QLatin1String("/"))
            break;
        const int slash = int(step.lastIndexOf(QLatin1Char('/')));
        step = slash <= 0 ? QStringLiteral("/") : step.left(slash);
    }
    return chain;
}

} // namespace

// ---- FolderList ----

FolderList::FolderList(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemActivated, this, &FolderList::choose);
}

void FolderList::setPath(const QString &folder)
{
    // Every row keeps its full folder path as UserRole data, and choose reads that back. The shown
    // text is only the indented name.
    m_path = QDir::cleanPath(folder);
    clear();
    const QStringList chain = foldersDownTo(m_path);
    const QString indent = QStringLiteral("  ");
    for (int i = 0; i < chain.size(); ++i) {
        const QString name = i == 0 ? chain.at(i) : QFileInfo(chain.at(i)).fileName();
        auto *row = new QListWidgetItem(indent.repeated(i) + name, this);
        row->setData(Qt::UserRole, chain.at(i));
        row->setIcon(QIcon::fromTheme(i + 1 == chain.size() ? QStringLiteral("folder-open")
                                                             : QStringLiteral("folder")));
        if (i + 1 == chain.size())
            setCurrentItem(row);
    }
    // For the root, inside stays "/", so a subfolder's path is "/etc" and not "//etc".
    const QString inside = m_path.endsWith(QLatin1Char('/')) ? m_path : m_path + QLatin1Char('/');
    for (const QString &name : subfolderNames(m_path)) {
        // Subfolders are indented one step past the current folder, which is the chain's last row.
        auto *row = new QListWidgetItem(indent.repeated(int(chain.size())) + name, this);
        row->setData(Qt::UserRole, inside + name);
        row->setIcon(QIcon::fromTheme(QStringLiteral("folder")));
    }
    emit changed();
}

void FolderList::choose(QListWidgetItem *item)
{
    if (item)
        guard([&] { setPath(item->data(Qt::UserRole).toString()); });
}

// ---- QuickFilePane ----

QuickFilePane::QuickFilePane(QMenu *popup, QWidget *parent) : QWidget(parent), m_popup(popup)
{
    setObjectName(QStringLiteral("QuickFilePane"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);

    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setToolTip(QStringLiteral("Drives: your home folder, the root and the mounted volumes"));
    Dir1 = new FolderList(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Combo5 = new QComboBox(this);
    Combo5->setObjectName(QStringLiteral("Combo5"));
    Combo5->setEditable(true);
    // A typed pattern is used but never added to the list.
    Combo5->setInsertPolicy(QComboBox::NoInsert);
    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    // Several files can be selected, and QuickOpenFiles opens each of them.
    File1->setSelectionMode(QAbstractItemView::ExtendedSelection);

    layout->addWidget(Drive1);
    // The folder and file lists share the spare height 2 to 3.
    layout->addWidget(Dir1, 2);
    layout->addWidget(Combo5);
    layout->addWidget(File1, 3);

    connect(Drive1, &QComboBox::activated, this, [this] { guard([this] { Drive1_Change(); }); });
    connect(Dir1, &FolderList::changed, this, [this] { guard([this] { Dir1_Change(); }); });
    // textEdited comes only from typing, not from setCurrentIndex, so filling the box does not
    // store a pattern by itself.
    connect(Combo5->lineEdit(), &QLineEdit::textEdited, this, [this] { guard([this] { Combo5_Change(); }); });
    connect(Combo5, &QComboBox::activated, this, [this] { guard([this] { Combo5_Click(); }); });
    connect(File1, &QListWidget::itemDoubleClicked, this, [this] { guard([this] { File1_DblClick(); }); });
    File1->installEventFilter(this);
    // Key releases reach the list itself and mouse presses reach its viewport, so both are
    // watched.
    File1->viewport()->installEventFilter(this);
    refreshDrives();
}

QString QuickFilePane::drive() const
{
    return Drive1->currentData().toString();
}

void QuickFilePane::refreshDrives()
{
    // The refill forgets the current entry, so it is looked up again afterwards. A drive no longer
    // mounted, or none chosen yet, falls back to entry 0, the home folder.
    const QString chosen = drive();
    QSignalBlocker quiet(Drive1);
    Drive1->clear();
    const QString home = QDir::cleanPath(QDir::homePath());
    for (const QString &folder : quickDrives())
        Drive1->addItem(QIcon::fromTheme(folder == home ? QStringLiteral("user-home") : QStringLiteral("drive-harddisk")),
                        folder, folder);
    const int again = Drive1->findData(chosen);
    Drive1->setCurrentIndex(again >= 0 ? again : 0);
}

void QuickFilePane::initQuickView()
{
    Combo5->clear();
    Combo5->addItems(quickFilePatterns());
    const int n = quickFilterIndex(SettingsStore::getSetting(filterSection(), filterKey(), QStringLiteral("0")));
    // A stored -1 for a typed pattern comes back as "*.*". Combo5_Click then sets m_filePattern
    // and writes the index back, before SetQuickView gives the file list a folder.
    Combo5->setCurrentIndex(n == -1 ? 0 : n);
    Combo5_Click();
    SetQuickView();
}

void QuickFilePane::SetQuickView()
{
    refreshDrives();
    try {
        pointAt(lastDirectory);
    } catch (const RuntimeError &e) {
        // Any other error is dropped and lastDirectory is kept.
        if (e.number() != DeviceUnavailable)
            return;
        // A drive that cannot be read: the folder of a user who chose none.
        lastDirectory = defaultFirstFolder();
        try {
            pointAt(lastDirectory);
        } catch (const std::exception &) {
        }
    } catch (const std::exception &) {
    }
}

void QuickFilePane::pointAt(const QString &folder)
{
    if (folder.isEmpty() || !isShownFolderPath(folder))
        return;
    // The drives are read again here. If they changed since Drive1 was filled, setDrive may not
    // find the entry, and nothing changes.
    const QString driveFolder = driveOf(folder, quickDrives());
    if (driveFolder.isEmpty())
        return;
    // setDrive lists the drive's root first, and a folder that no longer exists leaves the lists
    // there. Each setPath refreshes the files through changed.
    setDrive(driveFolder);
    if (QFileInfo(folder).isDir())
        Dir1->setPath(folder);
}

void QuickFilePane::setDrive(const QString &driveFolder)
{
    const int index = Drive1->findData(driveFolder);
    if (index < 0)
        return;
    Drive1->setCurrentIndex(index);
    Drive1_Change();
}

void QuickFilePane::Drive1_Change()
{
    const QString chosen = drive();
    const QFileInfo folder(chosen);
    // The drive's folder must be a readable, searchable folder. Otherwise the combo goes back to
    // the drive the folder list is on, the folder list is left as it was, and the error is thrown.
    if (!folder.isDir() || !folder.isReadable() || !folder.isExecutable()) {
        // The list goes back to the drive the folders are on.
        const int back = Drive1->findData(m_currentDrive);
        if (back >= 0)
            Drive1->setCurrentIndex(back);
        throw RuntimeError(DeviceUnavailable, QStringLiteral("Device unavailable"));
    }
    m_currentDrive = chosen;
    Dir1->setPath(chosen);
}

void QuickFilePane::Dir1_Change()
{
    m_filePath = Dir1->path();
    refreshFiles();
}

void QuickFilePane::Combo5_Change()
{
    m_filePattern = Combo5->currentText();
    refreshFiles();
    // A pattern typed by the user is stored as -1.
    SettingsStore::saveSetting(filterSection(), filterKey(), QString::number(quickPatternIndex(Combo5->currentText())));
}

void QuickFilePane::Combo5_Click()
{
    Combo5_Change();
}

void QuickFilePane::refreshFiles()
{
    File1->clear();
    // Until a folder has been listed, the file list stays empty.
    if (m_filePath.isEmpty())
        return;
    File1->addItems(matchingFileNames(m_filePath, m_filePattern));
}

void QuickFilePane::QuickOpenFiles()
{
    QString folder = Dir1->path();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    QStringList chosen;
    for (int i = 0; i < File1->count(); ++i)
        if (File1->item(i)->isSelected())
            chosen << File1->item(i)->text();
    MainWindowLink *link = mainWindowLink();
    // Without the link nothing is opened, not even the first file.
    if (!link)
        throw objectNotSet();
    for (const QString &name : chosen) {
        const QString path = folder + name;
        // A file that fails to open is reported, and the remaining files are still opened.
        if (link->openDocument(path, false)) {
            link->updateOpenFileCollection();
            link->enableMenuItems();
        } else {
            fileOpenError(path);
        }
    }
}

void QuickFilePane::File1_DblClick()
{
    QuickOpenFiles();
}

void QuickFilePane::File1_KeyUp(int keyCode)
{
    if (keyCode == EnterKey)
        QuickOpenFiles();
}

void QuickFilePane::File1_MouseDown(Qt::MouseButton button, const QPoint &globalPos)
{
    // The menu appears only for the right button, over a list that has files, and when the pane
    // was given a menu.
    if (button == Qt::RightButton && File1->count() > 0 && m_popup)
        m_popup->popup(globalPos);
}

bool QuickFilePane::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease && watched == File1) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const int code = key == Qt::Key_Return || key == Qt::Key_Enter ? EnterKey : key;
        guard([&] { File1_KeyUp(code); });
    } else if (event->type() == QEvent::MouseButtonPress && watched == File1->viewport()) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        guard([&] { File1_MouseDown(mouse->button(), mouse->globalPosition().toPoint()); });
    }
    // The base filter does not consume the event, so the list still handles the key or the click.
    return QWidget::eventFilter(watched, event);
}
