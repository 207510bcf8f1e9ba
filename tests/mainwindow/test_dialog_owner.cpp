// The main window's common dialog serves every window of the editor. Each
// of its dialogs belongs to the window that asked for it, and to nothing
// once that window has closed: a later dialog is owned by the main window,
// never by a window that is gone.

#include "MainWindowFixture.h"

#include "CDocument.h"
#include "RuntimeError.h"
#include "SourceBox.h"
#include "TLForm.h"
#include "formatDoc.h"
#include "frmAddBrowser.h"
#include "frmCaseChange.h"
#include "frmImage.h"
#include "frmScratchPad.h"
#include "multi.h"
#include "nameAnchorFile.h"
#include "preferences.h"
#include "textFormat.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QPointer>
#include <QtTest>
#include <functional>

namespace {

// Runs one of a window's dialog commands; the scripted dialog is cancelled,
// which some commands raise as the cancel error.
void cancelled(const std::function<void()> &command)
{
    try {
        command();
    } catch (const RuntimeError &e) {
        if (e.number() != ErrNo::CancelSelected)
            throw;
    }
}

// Opens a window, lets it show one common dialog and closes it again;
// answers the window that asked.
using UseOfTheDialog = std::function<TLForm *(MDIForm1 *)>;

template <typename Form>
Form *shown(Form *form)
{
    form->loadForm();
    form->show();
    return form;
}

const QList<QPair<const char *, UseOfTheDialog>> &uses()
{
    static const QList<QPair<const char *, UseOfTheDialog>> list = {
        {"Scratch Pad, Save contents",
         [](MDIForm1 *w) -> TLForm * {
             w->button("Toolbar2", "sp")->trigger();
             auto *pad = qobject_cast<frmScratchPad *>(TLForm::loadedForm("frmScratchPad"));
             pad->spRTF1->setPlainText("notes");
             pad->mnusp_save->trigger();
             pad->contentsChanged = false;
             return pad;
         }},
        {"Format Document, background graphic",
         [](MDIForm1 *w) -> TLForm * {
             auto *form = shown(new formatDoc(w));
             cancelled([form] { form->txtBgGraphic_DblClick(); });
             return form;
         }},
        {"Format Document, colour box",
         [](MDIForm1 *w) -> TLForm * {
             auto *form = shown(new formatDoc(w));
             cancelled([form] { form->txtColor_DblClick(0); });
             return form;
         }},
        {"Image Assistant, browse",
         [](MDIForm1 *w) -> TLForm * {
             auto *form = shown(new frmImage(w));
             cancelled([form] { form->cmbBrowse_Click(); });
             return form;
         }},
        {"name anchors of a file",
         [](MDIForm1 *w) -> TLForm * {
             // Its load asks for the file; the cancel keeps it from showing.
             auto *form = new nameAnchorFile(w);
             form->loadForm();
             abortFormLoad = false;
             return form;
         }},
        {"Quick Text Format, colour",
         [](MDIForm1 *w) -> TLForm * {
             auto *form = shown(new textFormat(w));
             form->rtbUserText->setPlainText("x");
             cancelled([form] { form->Command1_Click(); });
             return form;
         }},
        {"Multifile Find and Replace, browse",
         [](MDIForm1 *w) -> TLForm * {
             auto *form = shown(new multi(w));
             cancelled([form] { form->cmdBrowse_Click(); });
             return form;
         }},
        {"reference case changer, browse",
         [](MDIForm1 *w) -> TLForm * {
             auto *form = shown(new frmCaseChange(w));
             cancelled([form] { form->cmdAddFiles_Click(); });
             return form;
         }},
        {"Options, colour",
         [](MDIForm1 *w) -> TLForm * {
             auto *form = shown(new preferences(w));
             form->cmdBGColor_Click();
             return form;
         }},
        {"Options, browser program",
         [](MDIForm1 *w) -> TLForm * {
             auto *form = shown(new frmAddBrowser(shown(new preferences(w))));
             cancelled([form] { form->Text2_DblClick(); });
             return form;
         }},
    };
    return list;
}

// The owner of the last file or colour dialog shown.
QWidget *lastOwner(ScriptedUi &ui)
{
    if (ui.log.isEmpty())
        return nullptr;
    return ui.log.last() == QLatin1String("color") ? ui.colorOwners.last() : ui.fileDialogs.last().owner;
}

} // namespace

class TestDialogOwner : public QObject {
    Q_OBJECT
    MainWindowFixture t;

private slots:
    void init() { t.setUp(); }
    void cleanup() { t.tearDown(); }

    void aClosedWindowOwnsNoLaterDialog_data()
    {
        QTest::addColumn<int>("use");
        for (int i = 0; i < uses().size(); ++i)
            QTest::newRow(uses().at(i).first) << i;
    }
    void aClosedWindowOwnsNoLaterDialog()
    {
        QFETCH(int, use);
        QPlainTextEdit *page = t.openText("page.html", "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>\r\n</BODY></HTML>");
        QVERIFY(page);
        QVERIFY(t.w->fileOpen(t.write("new.tpl", "<HTML>\r\n</HTML>\r\n"), true));
        QPlainTextEdit *untitled = t.w->activeSourceBox();
        t.ui().clearRecords();

        QPointer<TLForm> window = uses().at(use).second(t.w);
        QVERIFY(window);
        // The dialog was shown, and belonged to the window that asked.
        QCOMPARE(lastOwner(t.ui()), static_cast<QWidget *>(window.data()));
        window->unloadForm();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!window);

        // Closing the changed untitled document: Yes shows the save dialog.
        t.ui().clearRecords();
        QTest::keyClicks(untitled, "more");
        t.ui().msgAnswers.push_back(MsgAnswer::Yes);
        t.ui().cancelFileDialog();
        QVERIFY(t.w->activeDocument()->IsUntitled());
        t.w->action("mnuFile_Close")->trigger();
        QCOMPARE(t.ui().fileDialogs.size(), 1);
        QCOMPARE(t.ui().fileDialogs.last().owner, static_cast<QWidget *>(t.w));
        // The main window's own dialogs, too.
        t.ui().colorAnswers.push_back(std::nullopt);
        t.w->action("mnuFormat_QuickColor_color")->trigger();
        QCOMPARE(t.ui().colorOwners.size(), 1);
        QCOMPARE(t.ui().colorOwners.last(), static_cast<QWidget *>(t.w));
    }
};

QTEST_MAIN(TestDialogOwner)
#include "test_dialog_owner.moc"
