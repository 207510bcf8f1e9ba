// The Options dialog opened from the real main window: a user string
// reaches the combo bar and the document, and applied settings are what
// the next start reads.

#include "CDocument.h"
#include "Common.h"
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "SettingsStore.h"
#include "SourceBox.h"
#include "frmAddString.h"
#include "preferences.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Collects the item texts in display order so whole lists compare at once, placeholder included.
QStringList comboItems(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace

class TestOptionsMainWindow : public QObject {
    Q_OBJECT
    MainWindowFixture f;
    // A reference to the fixture's pointer, so assigning w writes f.w, and a window made by
    // f.start is seen through w.
    MDIForm1 *&w = f.w;

    // The driver is queued before the menu item is triggered because the modal dialog blocks; the
    // shown list is then checked and cleared so later checks start empty.
    void withOptions(const std::function<void(preferences *)> &driver)
    {
        driveNextModal<preferences>(f.ui(), driver);
        w->action("mnuFile_Pref")->trigger();
        QCOMPARE(f.ui().modalShown.value(0), QString("preferences"));
        f.ui().modalShown.clear();
    }

private slots:
    void init() { f.prepare(); }
    void cleanup() { f.tearDown(); }

    void aUserStringReachesTheComboAndTheDocument()
    {
        // Stored before start, so the combo holds a saved entry beside the one added through the
        // dialog.
        SettingsStore::saveSetting("UserStrings", "delta", "D");
        f.start();
        QVERIFY(f.open("page.html", "<P></P>"));
        QPlainTextEdit *text1 = w->activeSourceBox();
        text1->moveCursor(QTextCursor::End);
        withOptions([this](preferences *p) {
            driveNextModal<frmAddString>(f.ui(), [](frmAddString *s) {
                s->Text1->setText("Alpha");
                s->Text2->setPlainText("<I>\nx</I>");
                s->cmdApply->click();
            });
            p->cmdAddString->click();
        });
        // The new label joins the stored one after the placeholder, and focus returns to the edit
        // window once the dialog closes.
        QCOMPARE(comboItems(w->Combo4), QStringList({"(User Strings)", "Alpha", "delta"}));
        QCOMPARE(currentWindow, QString("editWindow"));

        const int alpha = w->Combo4->findText("Alpha");
        w->Combo4->setCurrentIndex(alpha);
        // setCurrentIndex does not emit activated, so the signal is emitted by hand to insert the
        // string.
        emit w->Combo4->activated(alpha);
        // The string goes in at the cursor, moved to the end earlier, with its line break kept,
        // and the combo returns to the placeholder.
        QCOMPARE(text1->toPlainText(), QString("<P></P><I>\nx</I>"));
        QCOMPARE(w->Combo4->currentIndex(), 0);

        // Found by text, letter case aside; the placeholder always stays.
        w->removeUserStringLabel("DELTA");
        w->removeUserStringLabel("(User Strings)");
        QCOMPARE(comboItems(w->Combo4), QStringList({"(User Strings)", "Alpha"}));
    }

    // A first run: the box at start, until the options are once applied;
    // what Apply stored is what the next start uses.
    void appliedOptionsAreReadAtTheNextStart()
    {
        // With LCase removed, this start counts as a first run, shown by the "First time user"
        // message.
        SettingsStore::deleteSetting("User", "LCase");
        f.start();
        QVERIFY(f.ui().log.contains("msgbox First time user"));
        QVERIFY(w->action("mnuView_QuickFile")->isChecked());
        const QString site = f.dir.filePath("site");
        QVERIFY(QDir().mkpath(site));
        withOptions([this, site](preferences *p) {
            // Rows 6 and 7 hold the same options as the seventh and eighth entries of optionLines.
            p->List1->item(6)->setCheckState(Qt::Unchecked);  // Quick File
            p->List1->item(7)->setCheckState(Qt::Unchecked);  // Document Assistant
            // Queued answers feed the folder picker opened by double-clicking the label and the
            // color picker behind the background button.
            f.ui().folderAnswers.push_back(site);
            QTest::mouseDClick(p->lblInitDir, Qt::LeftButton);
            f.ui().colorAnswers.push_back(0x336699L);
            p->cmdBGColor->click();
            p->chkVirtual->click();
            p->cboDFilter->setCurrentIndex(3);
            p->cmdApply->click();
            p->cmdClose->click();
        });
        QCOMPARE(lastDirectory, site);

        // The window is deleted and the globals are reset, so the next start can only get these
        // values from the store.
        w->close();
        delete w;
        w = nullptr;
        userBackColor = -1;
        lastDirectory.clear();
        f.ui().clearRecords();
        f.start();
        QVERIFY(!f.ui().log.contains("msgbox First time user"));
        QVERIFY(!w->action("mnuView_QuickFile")->isChecked());
        QVERIFY(!w->action("mnuView_DocumentAssistant")->isChecked());
        QCOMPARE(lastDirectory, site);
        QCOMPARE(userBackColor, 0x336699L);
        // The virtual directory checkbox shows as the VDir toolbar button, and the filter choice
        // is stored as its index text.
        QVERIFY(w->button("Toolbar4", "VDir")->isChecked());
        QCOMPARE(SettingsStore::getSetting("User", "DFilter"), QString("3"));
    }
};

QTEST_MAIN(TestOptionsMainWindow)
#include "test_options_main_window.moc"
