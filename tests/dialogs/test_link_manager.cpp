/*
 * Tests the Link Manager and the helpers behind it. linkHtml builds an anchor from a type, an
 * address and a description, and splitLink takes one apart again. linkIcon and iconCheck give an
 * icon number from 1 to 10, and browsableAddress decides what may be opened as a URL. Links live
 * in the "Links" section of the settings store as pairs of a label and an anchor. The dialog is
 * opened from the main window's menu and found by name through TLForm; tests fill the add page,
 * click cmdAdd and compare the store, the list rows and the scripted UI's log.
 */
#include "CDocument.h"
#include "Common.h"
#include "FileSizeLimit.h"
#include "HelpWindow.h"
#include "Keyboard.h"
#include "LinkHtml.h"
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "SettingsStore.h"
#include "SourceBox.h"
#include "WizardCell.h"
#include "frmTableWiz.h"
#include "linkman.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

namespace {

using Entries = QList<QPair<QString, QString>>;

// All label and link pairs of section "Links", in the order the store gives them; the tests expect
// labels in letter order regardless of case, "home" before "Other".
Entries stored()
{
    return SettingsStore::getAllSettings("Links");
}

// The rows as "label|link|icon", in list order.
QStringList rowsOf(linkman *m)
{
    // The icon number is read from the UserRole data of column 0, where the dialog keeps it.
    QStringList rows;
    for (int i = 0; i < m->ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = m->ListView1->topLevelItem(i);
        rows << QString("%1|%2|%3").arg(row->text(0), row->text(1), row->data(0, Qt::UserRole).toString());
    }
    return rows;
}

// The boxes of the add page as "type|address|description|label".
QString boxesOf(linkman *m)
{
    return QStringList({m->cboType->currentText(), m->txtAddress->text(), m->txtHTMLText->text(),
                        m->txtLabel->text()})
        .join('|');
}

void fill(linkman *m, const QString &type, const QString &address, const QString &description, const QString &label)
{
    // The add page is made current first, so the boxes are filled where a user would type them.
    m->SSTab1->setCurrentIndex(1);
    m->cboType->setCurrentIndex(m->cboType->findText(type));
    // A type the combo box lacks leaves findText at -1; the check then returns from this helper,
    // and QtTest marks the test failed.
    QVERIFY2(m->cboType->currentText() == type, qPrintable(type));
    m->txtAddress->setText(address);
    m->txtHTMLText->setText(description);
    m->txtLabel->setText(label);
}

QTreeWidgetItem *rowLabelled(linkman *m, const QString &label)
{
    // An exact, case-sensitive match on column 0; value(0) gives nullptr when no row has the
    // label.
    const QList<QTreeWidgetItem *> found = m->ListView1->findItems(label, Qt::MatchExactly, 0);
    return found.value(0);
}

void select(linkman *m, const QString &label)
{
    QTreeWidgetItem *row = rowLabelled(m, label);
    QVERIFY2(row, qPrintable(label));
    m->ListView1->setCurrentItem(row);
}

void edit(linkman *m, const QString &label)
{
    select(m, label);
    // Edit goes through the context menu's action and works on the current row.
    m->mnuLinkRClick_edit->trigger();
}

} // namespace

class TestLinkManager : public QObject {
    Q_OBJECT
    MainWindowFixture f;
    MDIForm1 *&w = f.w;

    QPlainTextEdit *openPage(const QByteArray &text = "ab")
    {
        // Selection 1, 0 puts the caret after the first character, so inserted links land inside
        // "[]" or between "a" and "b".
        return f.openSelected("page.html", text, 1, 0);
    }

    // Tools > Link Manager: shown beside the main window.
    linkman *openManager()
    {
        // The manager is modeless, so it is not returned by the trigger but looked up by name
        // through TLForm afterwards.
        w->action("mnuInsert_Links")->trigger();
        auto *m = qobject_cast<linkman *>(TLForm::loadedForm("linkman"));
        // nullptr when the form was not loaded, not shown, or could not be made active; tests
        // check for it before use.
        if (!m || !m->isVisible())
            return nullptr;
        // Activation is awaited because the focus and keyboard checks need the manager as the
        // active window.
        m->activateWindow();
        if (!QTest::qWaitForWindowActive(m))
            return nullptr;
        return m;
    }

    void store(const Entries &entries)
    {
        // Written straight into the store, around the dialog; the list shows them only when the
        // manager is opened afterwards.
        for (const auto &[label, link] : entries)
            SettingsStore::saveSetting("Links", label, link);
    }

private slots:
    void init() { f.setUp(); }
    void cleanup()
    {
        // Unloaded before tearDown, so the manager is gone before the main window that parents it.
        TLForm::unloadFormByName("linkman");
        f.tearDown();
    }

    // ---- Without widgets ----

    void links_data()
    {
        // Icons run 1 to 10 in this order: http, ftp, gopher, mailto, news, newsrc, nntp, telnet,
        // wais, relative.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("icon");
        QTest::newRow("http") << "http://" << "www.example.com/" << "Example" << "<A HREF=\"http://www.example.com/\">Example</A>" << 1;
        QTest::newRow("ftp") << "ftp://" << "ftp.example.org/pub" << "Files" << "<A HREF=\"ftp://ftp.example.org/pub\">Files</A>" << 2;
        QTest::newRow("gopher") << "gopher://" << "g.example.org" << "Hole" << "<A HREF=\"gopher://g.example.org\">Hole</A>" << 3;
        QTest::newRow("mailto") << "mailto:" << "me@example.com" << "Mail me" << "<A HREF=\"mailto:me@example.com\">Mail me</A>" << 4;
        QTest::newRow("news") << "news:" << "comp.lang.c" << "C" << "<A HREF=\"news:comp.lang.c\">C</A>" << 5;
        QTest::newRow("newsrc") << "newsrc:" << "list" << "rc" << "<A HREF=\"newsrc:list\">rc</A>" << 6;
        QTest::newRow("nntp") << "nntp://" << "news.example.org/c" << "n" << "<A HREF=\"nntp://news.example.org/c\">n</A>" << 7;
        QTest::newRow("telnet") << "telnet://" << "bbs.example.org" << "BBS" << "<A HREF=\"telnet://bbs.example.org\">BBS</A>" << 8;
        QTest::newRow("wais") << "wais://" << "w.example.org" << "W" << "<A HREF=\"wais://w.example.org\">W</A>" << 9;
        QTest::newRow("relative") << "Relative" << "../docs/a.html" << "Docs" << "<A HREF=\"../docs/a.html\">Docs</A>" << 10;
        // A relative address holding "//" or ":" still splits back as Relative.
        QTest::newRow("relative with // and :") << "Relative" << "a//b:c.html" << "x" << "<A HREF=\"a//b:c.html\">x</A>" << 10;
        // Text in the description does not decide the type; the start of the HREF does.
        QTest::newRow("relative, description with http://")
            << "Relative" << "page.html" << "see http://x" << "<A HREF=\"page.html\">see http://x</A>" << 10;
        QTest::newRow("mailto, description with ftp://")
            << "mailto:" << "a@b.c" << "ftp://no" << "<A HREF=\"mailto:a@b.c\">ftp://no</A>" << 4;
        QTest::newRow("http with a second //") << "http://" << "a.org/x//y:1" << "" << "<A HREF=\"http://a.org/x//y:1\"></A>" << 1;
        QTest::newRow("news address with :") << "news:" << "a:b" << "d" << "<A HREF=\"news:a:b\">d</A>" << 5;
        QTest::newRow("empty") << "http://" << "" << "" << "<A HREF=\"http://\"></A>" << 1;
    }
    // A link is built, split back into the same type, address and
    // description, and has the icon of its type.
    void links()
    {
        QFETCH(QString, type);
        QFETCH(QString, address);
        QFETCH(QString, description);
        QFETCH(QString, link);
        QFETCH(int, icon);
        QCOMPARE(linkHtml(type, address, description), link);
        const LinkParts parts = splitLink(link);
        QCOMPARE(QStringList({parts.type, parts.address, parts.description}), QStringList({type, address, description}));
        // linkIcon reads the type from the built link, iconCheck from the type's name, and both
        // must give the same number.
        QCOMPARE(linkIcon(link), icon);
        QCOMPARE(iconCheck(type), icon);
    }

    void typesAsListed()
    {
        QCOMPARE(linkTypes(), QStringList({"ftp://", "gopher://", "http://", "mailto:", "news:", "newsrc:", "nntp://",
                                           "Relative", "telnet://", "wais://"}));
        // iconCheck finds a type's text anywhere and in any case: "news:" inside the sentence
        // gives 5, and text with no type gives 10, the relative icon.
        QCOMPARE(iconCheck("a relative news: link"), 5);
        QCOMPARE(iconCheck("HTTP://X"), 1);
        QCOMPARE(iconCheck("nothing"), 10);
        // linkTarget gives the HREF's value alone.
        QCOMPARE(linkTarget("<A HREF=\"http://a.org/\">A</A>"), QString("http://a.org/"));
    }

    void browsableAddresses_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("url");  // "" when refused
        // Spaces are percent-encoded, and scheme and host come out in small letters.
        QTest::newRow("http") << "http://www.example.com/a b" << "http://www.example.com/a%20b";
        QTest::newRow("https") << "https://example.com/?q=1" << "https://example.com/?q=1";
        QTest::newRow("ftp") << "ftp://ftp.example.org/pub" << "ftp://ftp.example.org/pub";
        QTest::newRow("mailto") << "mailto:me@example.com" << "mailto:me@example.com";
        QTest::newRow("news") << "news:comp.lang.c" << "news:comp.lang.c";
        QTest::newRow("scheme in capitals") << "HTTP://Example.com/" << "http://example.com/";
        // Relative paths, local paths, file: and javascript: addresses, a type with nothing after
        // it and a missing host after "//" all give "".
        QTest::newRow("relative") << "../docs/a.html" << "";
        QTest::newRow("relative with //") << "a//b.html" << "";
        QTest::newRow("local path") << "/etc/passwd" << "";
        QTest::newRow("file:") << "file:///etc/passwd" << "";
        QTest::newRow("javascript:") << "javascript:alert(1)" << "";
        QTest::newRow("type alone") << "http://" << "";
        QTest::newRow("no host") << "http:///etc/passwd" << "";
        QTest::newRow("mailto alone") << "mailto:" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("option-like") << "--help" << "";
    }
    void browsableAddresses()
    {
        QFETCH(QString, target);
        QFETCH(QString, url);
        QCOMPARE(browsableAddress(target), url);
    }

    // ---- On the real dialog ----

    void opensAsDesigned()
    {
        openPage();
        // Stored out of order and in mixed case, to show that the list sorts them regardless of
        // case.
        store({{"Zed", "<A HREF=\"http://z.org\">Z</A>"}, {"alpha", "<A HREF=\"mailto:a@b\">A</A>"},
               {"Beta", "<A HREF=\"b.html\">B</A>"}});
        linkman *m = openManager();
        QVERIFY(m);
        // From the main window the manager is modeless and parented to it, unlike the modal it is
        // inside the Table Wizard.
        QVERIFY(!m->isModal());
        QCOMPARE(m->parentWidget(), static_cast<QWidget *>(w));
        QCOMPARE(m->windowTitle(), QString("Link Manager"));
        QCOMPARE(m->SSTab1->tabText(0), QString("Links"));
        QCOMPARE(m->SSTab1->tabText(1), QString("Add a Link"));
        QCOMPARE(m->ListView1->headerItem()->text(0), QString("Link Label"));
        QCOMPARE(m->ListView1->headerItem()->text(1), QString("HTML Link Text"));
        QCOMPARE(rowsOf(m), QStringList({"alpha|<A HREF=\"mailto:a@b\">A</A>|4", "Beta|<A HREF=\"b.html\">B</A>|10",
                                         "Zed|<A HREF=\"http://z.org\">Z</A>|1"}));
        // The first row is current when the list opens.
        QCOMPARE(m->ListView1->currentItem(), m->ListView1->topLevelItem(0));
        QCOMPARE(m->cboType->currentText(), QString("http://"));
        QCOMPARE(m->lblFullLink->text(), QString("(No data entered)"));
        // The preview shows plain text, so a built anchor appears as markup rather than as a link.
        QCOMPARE(m->lblFullLink->textFormat(), Qt::PlainText);
        QCOMPARE(m->cmdAdd->text(), QString("&Add link"));
        QStringList menu;
        for (QAction *a : m->mnuLinkRClick->actions())
            menu << a->objectName() + "|" + a->text();
        QCOMPARE(menu, QStringList({"mnuLinkRClick_delete|Delete this link", "mnuLinkRClick_edit|Edit this link",
                                    "mnuLinkRClick_go|Launch browser with this link"}));
        // The same window comes to the front when chosen again.
        QCOMPARE(openManager(), m);
        QCOMPARE(TLForm::loadedForms().count(m), 1);
    }

    // One link of each type: ten icons, each drawn differently.
    void tenIcons()
    {
        openPage();
        // Each type is stored under its own name as the label, so rowLabelled finds it below.
        for (const QString &type : linkTypes())
            SettingsStore::saveSetting("Links", type, linkHtml(type, "x.org", "d"));
        linkman *m = openManager();
        QList<int> numbers;
        QList<QImage> pictures;
        for (const QString &type : linkTypes()) {
            const QTreeWidgetItem *row = rowLabelled(m, type);
            numbers << row->data(0, Qt::UserRole).toInt();
            // The icons are compared as 16-pixel images; none may be null or equal to one before
            // it.
            const QImage picture = row->icon(0).pixmap(16).toImage();
            QVERIFY2(!picture.isNull() && !pictures.contains(picture), qPrintable(type));
            pictures << picture;
        }
        // Icon numbers in linkTypes order: ftp 2, gopher 3, http 1, and so on to Relative 10.
        QCOMPARE(numbers, QList<int>({2, 3, 1, 4, 5, 6, 7, 10, 8, 9}));
    }

    // Each type is stored as its link, listed with its icon, and an edit
    // saved unchanged writes the identical value.
    void eachTypeStoredAndRefilled_data() { links_data(); }
    void eachTypeStoredAndRefilled()
    {
        QFETCH(QString, type);
        QFETCH(QString, address);
        QFETCH(QString, description);
        QFETCH(QString, link);
        QFETCH(int, icon);
        openPage();
        linkman *m = openManager();
        fill(m, type, address, description, "My link");
        // In the "empty" row every box is set to the text it already holds, so nothing changes and
        // the preview keeps its placeholder.
        if (!address.isEmpty())  // the preview follows the boxes once they change
            QCOMPARE(m->lblFullLink->text(), link);
        m->cmdAdd->click();
        QCOMPARE(stored(), Entries({{"My link", link}}));
        QCOMPARE(rowsOf(m), QStringList({"My link|" + link + "|" + QString::number(icon)}));
        // After an add the page stays open, reset to the default type and empty boxes.
        QCOMPARE(m->SSTab1->currentIndex(), 1);  // an add stays on the page, reset
        QCOMPARE(boxesOf(m), QString("http://|||"));
        QCOMPARE(m->lblFullLink->text(), QString("(No data entered)"));

        m->SSTab1->setCurrentIndex(0);
        edit(m, "My link");
        // Edit switches to the add page, renaming it and its button for saving.
        QCOMPARE(m->SSTab1->currentIndex(), 1);
        QCOMPARE(m->SSTab1->tabText(1), QString("Edit Link"));
        QCOMPARE(m->cmdAdd->text(), QString("&Save changes"));
        QCOMPARE(boxesOf(m), QStringList({type, address, description, "My link"}).join('|'));
        // editLinkLabel holds the label being edited, whose entry the save replaces.
        QCOMPARE(m->editLinkLabel, QString("My link"));
        QCOMPARE(m->lblFullLink->text(), link);
        m->cmdAdd->click();
        QCOMPARE(stored(), Entries({{"My link", link}}));
        QCOMPARE(rowsOf(m), QStringList({"My link|" + link + "|" + QString::number(icon)}));
        // Saving an edit returns to the list and sets the tab and the button back to adding.
        QCOMPARE(m->SSTab1->currentIndex(), 0);
        QCOMPARE(m->SSTab1->tabText(1), QString("Add a Link"));
        QCOMPARE(m->cmdAdd->text(), QString("&Add Link"));
        QVERIFY(f.ui().messages.isEmpty());
    }

    // Links written before (by hand, too) survive an edit saved unchanged.
    void editSavedUnchanged_data()
    {
        // Links whose form the dialog's boxes would not produce, such as an https address or an
        // HREF starting with "//".
        QTest::addColumn<QString>("link");
        QTest::newRow("relative with //") << "<A HREF=\"//cdn.example.org/a.js\">CDN</A>";
        QTest::newRow("relative with :") << "<A HREF=\"c:d/e.html\">e</A>";
        QTest::newRow("relative, description with http://") << "<A HREF=\"a.html\">http://a</A>";
        QTest::newRow("https, not a type") << "<A HREF=\"https://example.org/\">secure</A>";
        QTest::newRow("mailto with //") << "<A HREF=\"mailto:a//b@c\">m</A>";
        QTest::newRow("news with ://") << "<A HREF=\"news:x://y\">n</A>";
    }
    void editSavedUnchanged()
    {
        QFETCH(QString, link);
        openPage();
        store({{"L", link}});
        linkman *m = openManager();
        edit(m, "L");
        m->cmdAdd->click();
        QCOMPARE(stored(), Entries({{"L", link}}));
        QCOMPARE(rowsOf(m).size(), 1);
        // section('|', 0, -2) drops the icon field, so only the label and the link must be
        // unchanged.
        QCOMPARE(rowsOf(m).value(0).section('|', 0, -2), "L|" + link);
    }

    // One row per label, whatever its letter case, as in the store.
    // Whatever the dialog takes in its boxes is stored, read back from the
    // settings file itself (a later run of the program), refilled into the
    // same boxes by Edit and saved unchanged as the very same value.
    void awkwardLinksRoundTrip_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("readBack");  // the boxes after Edit, "" when as typed
        // Characters a settings file or HTML could treat specially: & and =, blanks at either end,
        // letters beyond ASCII, ";", ",", "#", "%", backslashes and tabs.
        QTest::newRow("a query with & and =") << "http://" << "a.org/?q=1&r=2#top" << "Q & A" << "Query" << "";
        QTest::newRow("blanks inside and around")
            << "Relative" << "  my pages/a b.html  " << "  two  blanks  " << " spaced label " << "";
        QTest::newRow("letters beyond ASCII") << "http://" << QString::fromUtf8("bücher.example/straße/ü")
                                              << QString::fromUtf8("Bücher – ß") << QString::fromUtf8("Bücher") << "";
        QTest::newRow("a character beyond the first plane")
            << "Relative" << QString::fromUtf8("emoji/😀.html") << QString::fromUtf8("😀")
            << QString::fromUtf8("😀 label") << "";
        QTest::newRow("semicolons, commas, hashes")
            << "ftp://" << "h.org/a;b,c#d" << "a;b,c#d" << "semi;colon,comma#hash" << "";
        QTest::newRow("backslashes and percent signs")
            << "Relative" << "..\\dir\\%41%.html" << "100%\\n" << "back\\slash/and/slash" << "";
        QTest::newRow("an at sign first") << "mailto:" << "@home" << "@start" << "@label" << "";
        QTest::newRow("apostrophes, brackets, braces")
            << "http://" << "a.org/it's/[1]/{2}" << "it's [1]" << "[Section] = key" << "";
        QTest::newRow("a tab") << "Relative" << "a\tb" << "c\td" << "t\tab" << "";
        QTest::newRow("a type's letters in capitals, relative")
            << "Relative" << "HTTP://Example.com/" << "caps" << "Caps" << "";
        // The same link as a link of that type: nothing tells them apart.
        QTest::newRow("a type's text as a relative address")
            << "Relative" << "mailto:x@y" << "m" << "M" << "mailto:|x@y|m|M";
    }
    void awkwardLinksRoundTrip()
    {
        QFETCH(QString, type);
        QFETCH(QString, address);
        QFETCH(QString, description);
        QFETCH(QString, label);
        QFETCH(QString, readBack);
        openPage();
        linkman *m = openManager();
        fill(m, type, address, description, label);
        m->cmdAdd->click();
        QVERIFY(f.ui().messages.isEmpty());
        const QString link = linkHtml(type, address, description);
        // The stored link is exactly what linkHtml builds from the same boxes.
        QCOMPARE(stored(), Entries({{label, link}}));

        // Read again from the file, as the next run of the program reads it.
        TLForm::unloadFormByName("linkman");
        // With the manager unloaded, setting the store to its own file path makes the next reads
        // come from the file written above.
        SettingsStore::setFilePath(SettingsStore::filePath());
        QCOMPARE(stored(), Entries({{label, link}}));
        m = openManager();
        QVERIFY(m);
        // The icon field is left out of the comparison.
        QCOMPARE(rowsOf(m).value(0).section('|', 0, -2), label + "|" + link);
        edit(m, label);
        // Edit refills the boxes as typed, blanks inside and around included, except in the row
        // whose expected boxes are given.
        QCOMPARE(boxesOf(m), readBack.isEmpty() ? QStringList({type, address, description, label}).join('|') : readBack);
        QCOMPARE(m->lblFullLink->text(), link);
        m->cmdAdd->click();
        QVERIFY(f.ui().messages.isEmpty());
        QCOMPARE(stored(), Entries({{label, link}}));
    }

    // Links stored by earlier versions, whose addresses may hold ">", read
    // back as they are stored: the description follows the end of the
    // address, not its first ">".
    void storedAddressHoldingAGreaterThanSign_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("boxes");  // type|address|description
        QTest::addColumn<int>("icon");
        // "?x=1>2" lies inside the quotes; the description "Compare" starts after the quote and
        // ">" that end the address.
        QTest::newRow("http") << "<A HREF=\"http://a.org/?x=1>2\">Compare</A>" << "http://|a.org/?x=1>2|Compare" << 1;
        QTest::newRow("relative") << "<A HREF=\"a>b.html\">a&gt;b</A>" << "Relative|a>b.html|a&gt;b" << 10;
        QTest::newRow("mailto, > before the description")
            << "<A HREF=\"mailto:x>y@z\">></A>" << "mailto:|x>y@z|>" << 4;
        // Tags in small letters are read as well.
        QTest::newRow("tags in small letters") << "<a href=\"news:x>\">small</a>" << "news:|x>|small" << 5;
    }
    void storedAddressHoldingAGreaterThanSign()
    {
        QFETCH(QString, link);
        QFETCH(QString, boxes);
        QFETCH(int, icon);
        const LinkParts parts = splitLink(link);
        QCOMPARE(QStringList({parts.type, parts.address, parts.description}).join('|'), boxes);
        QCOMPARE(linkIcon(link), icon);
        openPage();
        store({{"Old", link}});
        linkman *m = openManager();
        QCOMPARE(rowsOf(m), QStringList({"Old|" + link + "|" + QString::number(icon)}));
        edit(m, "Old");
        QCOMPARE(boxesOf(m), boxes + "|Old");
        // Compared regardless of case, as the preview rebuilds the anchor from the boxes while the
        // stored one may be in small letters.
        QCOMPARE(m->lblFullLink->text().compare(link, Qt::CaseInsensitive), 0);
    }

    void addOverAListedLabel_data()
    {
        QTest::addColumn<QString>("label");
        QTest::newRow("same label") << "Home";
        // Labels are matched regardless of case, so "home" replaces "Home" rather than adding a
        // row.
        QTest::newRow("other case") << "home";
    }
    void addOverAListedLabel()
    {
        QFETCH(QString, label);
        openPage();
        store({{"Home", "<A HREF=\"http://old.org\">old</A>"}, {"Other", "<A HREF=\"o.html\">o</A>"}});
        linkman *m = openManager();
        fill(m, "http://", "new.org", "new", label);
        m->cmdAdd->click();
        const QString link = "<A HREF=\"http://new.org\">new</A>";
        // The store keeps the label as last typed, so in the "other case" row the key becomes
        // "home"; two entries remain.
        QCOMPARE(stored(), Entries({{label, link}, {"Other", "<A HREF=\"o.html\">o</A>"}}));
        QCOMPARE(rowsOf(m), QStringList({label + "|" + link + "|1", "Other|<A HREF=\"o.html\">o</A>|10"}));
    }

    void editWithAndWithoutANewLabel_data()
    {
        QTest::addColumn<QString>("newLabel");
        QTest::addColumn<QStringList>("labels");
        // Columns: the label typed in the edit and the labels left afterwards, in order.
        QTest::newRow("label kept") << "Site" << QStringList({"Other", "Site"});
        QTest::newRow("label in other case") << "SITE" << QStringList({"Other", "SITE"});
        // A new label removes the entry "Site" and stores the edited link under the new label.
        QTest::newRow("new label") << "Home page" << QStringList({"Home page", "Other"});
        // Renaming to another link's label replaces that link, leaving a single entry.
        QTest::newRow("label of another link") << "Other" << QStringList({"Other"});
    }
    void editWithAndWithoutANewLabel()
    {
        QFETCH(QString, newLabel);
        QFETCH(QStringList, labels);
        openPage();
        store({{"Site", "<A HREF=\"http://site.org\">Site</A>"}, {"Other", "<A HREF=\"o.html\">o</A>"}});
        linkman *m = openManager();
        edit(m, "Site");
        m->txtAddress->setText("site.org/new");
        m->txtLabel->setText(newLabel);
        m->cmdAdd->click();
        const QString link = "<A HREF=\"http://site.org/new\">Site</A>";
        QStringList keys, rows;
        for (const auto &[label, value] : stored()) {
            keys << label;
            // The entry under the new label holds the edited link; any other entry still holds the
            // untouched "Other" link.
            QCOMPARE(value, label == newLabel ? link : QString("<A HREF=\"o.html\">o</A>"));
        }
        for (int i = 0; i < m->ListView1->topLevelItemCount(); ++i)
            rows << m->ListView1->topLevelItem(i)->text(0);
        QCOMPARE(keys, labels);
        // Store and list show the same labels in the same order.
        QCOMPARE(rows, labels);
        QCOMPARE(rowLabelled(m, newLabel)->text(1), link);
    }

    // A write the settings file refuses: said so, and the old link stays in
    // store and list, in edit mode as in add mode.
    void aFailedWrite()
    {
        openPage();
        const QString link = "<A HREF=\"http://site.org\">Site</A>";
        store({{"Site", link}});
        linkman *m = openManager();
        edit(m, "Site");
        m->txtAddress->setText("elsewhere.org/with/a/long/path/beyond/the/limit");
        m->txtLabel->setText("Renamed");
        {
            // The limit is in force only inside these braces, set from the settings file's size
            // plus 4; with it the save below fails, as the log shows.
            FileSizeLimit full(QFileInfo(f.settingsFile()).size() + 4);
            m->cmdAdd->click();
        }
        // A beep, then the critical box, and nothing else is logged.
        QCOMPARE(f.ui().log, QStringList({"beep", "msgbox SaveSetting Error"}));
        QCOMPARE(f.ui().lastMessage().icon, MsgIcon::Critical);
        QCOMPARE(f.ui().lastMessage().text, QString("An error occurred while writing to the registry."));
        // Neither the old entry nor its row has changed.
        QCOMPARE(stored(), Entries({{"Site", link}}));
        QCOMPARE(rowsOf(m), QStringList({"Site|" + link + "|1"}));
        QCOMPARE(m->SSTab1->tabText(1), QString("Edit Link"));  // still editing, boxes as they were
        QCOMPARE(m->txtLabel->text(), QString("Renamed"));
        // Reading the file again shows that nothing of the refused save reached it.
        SettingsStore::setFilePath(f.settingsFile());  // what the file holds
        QCOMPARE(stored(), Entries({{"Site", link}}));

        // Once the file takes it, the same save goes through.
        m->cmdAdd->click();
        // With the limit gone the same boxes save: the link moves to the new label and the list
        // holds one row.
        QCOMPARE(stored(), Entries({{"Renamed", "<A HREF=\"http://elsewhere.org/with/a/long/path/beyond/the/limit\">Site</A>"}}));
        QCOMPARE(m->ListView1->topLevelItemCount(), 1);
    }

    void deleteYesAndNo()
    {
        openPage();
        store({{"A", "<A HREF=\"a.html\">a</A>"}, {"B", "<A HREF=\"b.html\">b</A>"}});
        linkman *m = openManager();
        select(m, "B");
        // Answers are queued before the menu action; the confirmation takes the first one.
        f.ui().msgAnswers.push_back(MsgAnswer::No);
        m->mnuLinkRClick_delete->trigger();
        // The question comes without a beep, unlike the error boxes.
        QCOMPARE(f.ui().log, QStringList({"msgbox Delete confirmation"}));  // no beep
        const MessageRequest &asked = f.ui().lastMessage();
        QCOMPARE(asked.text, QString("Delete [B] link?"));
        QCOMPARE(asked.icon, MsgIcon::Question);
        QCOMPARE(asked.buttons, MsgButtons::YesNo);
        QCOMPARE(asked.defaultButton, 2);
        QCOMPARE(stored().size(), 2);
        QCOMPARE(m->ListView1->topLevelItemCount(), 2);

        // Yes, but the settings file cannot be written: said so, nothing goes.
        f.ui().clearRecords();
        f.ui().msgAnswers.push_back(MsgAnswer::Yes);
        {
            // With a limit of 1 in force, Yes ends in the error box and both links stay.
            FileSizeLimit full(1);
            m->mnuLinkRClick_delete->trigger();
        }
        QCOMPARE(f.ui().log, QStringList({"msgbox Delete confirmation", "beep", "msgbox SaveSetting Error"}));
        QCOMPARE(stored().size(), 2);
        QCOMPARE(m->ListView1->topLevelItemCount(), 2);

        // Without a limit the same Yes removes B from both store and list.
        f.ui().msgAnswers.push_back(MsgAnswer::Yes);
        m->mnuLinkRClick_delete->trigger();
        QCOMPARE(stored(), Entries({{"A", "<A HREF=\"a.html\">a</A>"}}));
        QCOMPARE(rowsOf(m), QStringList({"A|<A HREF=\"a.html\">a</A>|10"}));
    }

    // Columns: the boxes' texts, the illegal characters in the order they are reported, and the
    // box that should hold the focus afterwards.
    void rejectedSaves_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("characters");  // each illegal one's box, in order
        QTest::addColumn<QString>("focus");
        // A missing label gives its own box and puts the focus on the label.
        QTest::newRow("no label") << "a.org" << "A" << "" << QStringList() << "txtLabel";
        QTest::newRow("> in the description") << "a.org" << "a > b" << "L" << QStringList({">"}) << "txtHTMLText";
        QTest::newRow("\" and < in the description") << "a.org" << "say \"<b\"" << "L" << QStringList({"\"", "<"}) << "txtHTMLText";
        // Characters are reported in the fixed order ", <, >, not in their order in the text:
        // "<a\">" reports the quote first.
        QTest::newRow("all three in the address") << "<a\">" << "ok" << "L" << QStringList({"\"", "<", ">"}) << "txtAddress";
        QTest::newRow("a quote in the address") << "a\"b" << "ok" << "L" << QStringList({"\""}) << "txtAddress";
    }
    void rejectedSaves()
    {
        QFETCH(QString, address);
        QFETCH(QString, description);
        QFETCH(QString, label);
        QFETCH(QStringList, characters);
        QFETCH(QString, focus);
        openPage();
        linkman *m = openManager();
        fill(m, "http://", address, description, label);
        m->cmdAdd->click();
        QStringList expected;
        if (characters.isEmpty()) {
            expected = {"beep", "msgbox Mandatory data"};
            QVERIFY(!f.ui().messages.isEmpty());
            QCOMPARE(f.ui().lastMessage().text, QString("You must enter a label for this link"));
        }
        for (const QString &c : characters) {
            expected << "beep" << "msgbox Illegal Character Found!";
            // Each reported character adds a beep and a box to the log, so box expected.size()/2 -
            // 1 is the current one: for the second character expected holds 4 entries and the box
            // is at index 1.
            QVERIFY(f.ui().messages.size() >= expected.size() / 2);
            QVERIFY(f.ui().messages.at(expected.size() / 2 - 1).text.startsWith("You have used the " + c + " character."));
        }
        QCOMPARE(f.ui().log, expected);
        // The focus goes to the box holding the refused text.
        QCOMPARE(m->focusWidget()->objectName(), focus);
        QVERIFY(stored().isEmpty());
        QCOMPARE(m->ListView1->topLevelItemCount(), 0);
        // Nothing is cleared, so the user can correct the address where it stands.
        QCOMPARE(m->txtAddress->text(), address);
    }

    // A save after only the label was typed stores the link the boxes
    // build, not the preview's placeholder.
    void neverThePlaceholder()
    {
        openPage();
        linkman *m = openManager();
        m->SSTab1->setCurrentIndex(1);
        m->txtLabel->setText("Bare");
        // A label alone does not update the preview.
        QCOMPARE(m->lblFullLink->text(), QString("(No data entered)"));
        m->cmdAdd->click();
        QCOMPARE(stored(), Entries({{"Bare", "<A HREF=\"http://\"></A>"}}));
    }

    // A double-click writes the link at the caret; the dialog stays.
    void insertsIntoTheDocument()
    {
        QPlainTextEdit *box = openPage("[]");
        store({{"Home", "<A HREF=\"http://h.org\">Home</A>"}});
        linkman *m = openManager();
        QTreeWidgetItem *row = rowLabelled(m, "Home");
        const QPoint at = m->ListView1->visualItemRect(row).center();
        // The click makes the row current before the double-click, as it would for a user.
        QTest::mouseClick(m->ListView1->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(m->ListView1->viewport(), Qt::LeftButton, {}, at);
        // The link goes at the caret, between the brackets.
        QCOMPARE(sourceText(box), QString("[<A HREF=\"http://h.org\">Home</A>]"));
        QVERIFY(m->isVisible());
        // Closing gives the document the focus back.
        m->cmdClose->click();
        QVERIFY(!TLForm::loadedForm("linkman"));
        // Closing unloads the manager, and the focus returns to the source box.
        QVERIFY(box->hasFocus());
    }

    void intoTheWizardsCell()
    {
        QPlainTextEdit *box = openPage("untouched");
        store({{"Home", "<A HREF=\"http://h.org\">Home</A>"}});
        withWizardCell(f, [this](frmTableWiz *wiz) {
            // Inside the wizard the manager is shown as a modal, so it is driven like one.
            driveNextModal<linkman>(f.ui(), [](linkman *m) {
                select(m, "Home");
                emit m->ListView1->itemDoubleClicked(rowLabelled(m, "Home"), 0);
            });
            wiz->mnuTableWiz->findChild<QAction *>("mnuTableWiz_link")->trigger();
            QCOMPARE(wiz->txtCellText->toPlainText(), QString("[<A HREF=\"http://h.org\">Home</A>]"));
        });
        // The wizard came first, then the manager, and the page itself is left alone.
        QCOMPARE(f.ui().modalShown, QStringList({"frmTableWiz", "linkman"}));
        QCOMPARE(sourceText(box), QString("untouched"));
    }

    // Launch and the preview open only absolute addresses of a link type,
    // as URLs; anything else is refused with a box.
    void launchAndTest_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("opened");  // "" when refused
        // Spaces in the address are percent-encoded in what is opened.
        QTest::newRow("http") << "<A HREF=\"http://h.org/a b\">H</A>" << "http://h.org/a%20b";
        QTest::newRow("mailto") << "<A HREF=\"mailto:me@h.org\">M</A>" << "mailto:me@h.org";
        QTest::newRow("relative") << "<A HREF=\"docs/a.html\">D</A>" << "";
        QTest::newRow("local path") << "<A HREF=\"/etc/passwd\">P</A>" << "";
        QTest::newRow("file:") << "<A HREF=\"file:///etc/passwd\">F</A>" << "";
        QTest::newRow("javascript:") << "<A HREF=\"javascript:alert(1)\">J</A>" << "";
        // A stored value that is no anchor at all is refused too.
        QTest::newRow("edited by hand") << "broken" << "";
    }
    void launchAndTest()
    {
        QFETCH(QString, link);
        QFETCH(QString, opened);
        openPage();
        store({{"L", link}});
        linkman *m = openManager();
        select(m, "L");
        m->mnuLinkRClick_go->trigger();
        const QStringList refused = {"msgbox Launch browser"};
        // An opened address is logged as "open" and the URL; a refused one only as the message
        // box, with no beep.
        QCOMPARE(f.ui().log, opened.isEmpty() ? refused : QStringList({"open " + opened}));
        if (opened.isEmpty()) {
            QCOMPARE(f.ui().lastMessage().icon, MsgIcon::Exclamation);
            QCOMPARE(f.ui().lastMessage().text,
                     QString("Only links that begin with one of the link types can be opened in the browser."));
        }

        // The preview of the same link, after Edit.
        f.ui().clearRecords();
        // The records are cleared first, so the preview's log is seen alone.
        edit(m, "L");
        QTest::mouseClick(m->lblFullLink, Qt::LeftButton);
        // A relative link's preview does nothing at all, not even the refusal box; the other
        // previews behave as Launch did.
        const bool relative = m->cboType->currentText() == "Relative";
        QCOMPARE(f.ui().log, relative ? QStringList() : opened.isEmpty() ? refused : QStringList({"open " + opened}));
    }

    void rightClick()
    {
        openPage();
        linkman *m = openManager();
        // With no rows the menu request is ignored.
        emit m->ListView1->customContextMenuRequested(QPoint(5, 5));
        QVERIFY(!m->mnuLinkRClick->isVisible());  // an empty list has no menu
        // The stored link appears only once the manager is opened again.
        store({{"A", "<A HREF=\"a.html\">a</A>"}});
        m->cmdClose->click();
        m = openManager();
        emit m->ListView1->customContextMenuRequested(m->ListView1->visualItemRect(m->ListView1->topLevelItem(0)).center());
        // The popup is shown through the event loop, hence the wait.
        QTRY_VERIFY(m->mnuLinkRClick->isVisible());
        // Hidden so no popup is left open for the next test.
        m->mnuLinkRClick->hide();
    }

    // Back to the list abandons an edit; the add page then starts empty.
    void backToTheListLeavesEditMode()
    {
        openPage();
        store({{"A", "<A HREF=\"http://a.org\">a</A>"}});
        linkman *m = openManager();
        edit(m, "A");
        // Leaving for the list ends edit mode and names the page for adding again.
        m->SSTab1->setCurrentIndex(0);
        QCOMPARE(m->SSTab1->tabText(1), QString("Add a Link"));
        m->SSTab1->setCurrentIndex(1);
        QCOMPARE(boxesOf(m), QString("http://|||"));
        QCOMPARE(m->lblFullLink->text(), QString("(No data entered)"));
        // The focus starts in the label box.
        QCOMPARE(m->focusWidget(), static_cast<QWidget *>(m->txtLabel));
    }

    // The add page opens with the keyboard in its first box, the label,
    // and Tab goes down the boxes in the order they stand.
    void addPageStartsInItsFirstBox()
    {
        openPage();
        linkman *m = openManager();
        QVERIFY(m);
        // Pending events are run so the window activation has settled.
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::activeWindow(), static_cast<QWidget *>(m));
        QTabBar *tabs = m->SSTab1->tabBar();
        // A real click on the tab bar, so the page change and its focus handling go as a user's
        // would.
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
        QCOMPARE(m->SSTab1->currentIndex(), 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m->txtLabel));
        // typeText sends keys to whichever widget has the focus.
        typeText("Home");
        QCOMPARE(m->txtLabel->text(), QString("Home"));

        // Top to bottom, the boxes are the label, the type, the address
        // and the description, and the focus goes that way too.
        const QList<QWidget *> boxes = {m->txtLabel, m->cboType, m->txtAddress, m->txtHTMLText};
        for (int i = 1; i < boxes.size(); ++i) {
            // Each box stands lower in the manager than the one before it, and Tab moves to it
            // next.
            QVERIFY(boxes[i]->mapTo(m, QPoint(0, 0)).y() > boxes[i - 1]->mapTo(m, QPoint(0, 0)).y());
            pressKey(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), boxes[i]);
        }
    }

    // Saved links are there after a restart of the editor.
    void afterARestart()
    {
        openPage();
        linkman *m = openManager();
        fill(m, "ftp://", "f.org", "F", "Files");
        m->cmdAdd->click();
        // The fixture goes down with its main window and comes back with a new scripted UI on the
        // same settings file, as a restart would read it.
        f.tearDown();
        f.scripted = std::make_unique<ScopedScriptedUi>();
        SettingsStore::setFilePath(f.settingsFile());
        f.start();
        openPage();
        m = openManager();
        QCOMPARE(rowsOf(m), QStringList({"Files|<A HREF=\"ftp://f.org\">F</A>|2"}));
    }

    // The main window closes it with the last document.
    void closesWithTheLastDocument()
    {
        openPage();
        QVERIFY(openManager());
        // The only document is closed, and the manager is unloaded with it.
        w->action("mnuFile_Close")->trigger();
        QVERIFY(!TLForm::loadedForm("linkman"));
    }

    void help()
    {
        openPage();
        QStringList topics;
        // The hook keeps only what follows "::/", the page inside the help file.
        setHelpViewerHook([&topics](QWidget *, const QString &topic) { topics << topic.section("::/", -1); });
        openManager()->cmdHelp->click();
        setHelpViewerHook({});
        QCOMPARE(topics, QStringList({"35.html"}));
        // The page must exist in the source tree's "data/HTML Help" folder, found through an
        // environment variable.
        QVERIFY(QFile::exists(QString::fromLocal8Bit(qgetenv("TAGLOOM_TEST_SOURCE_DIR")) + "/data/HTML Help/35.html"));
    }
};

// Builds main() for the class; the .moc include is needed because a Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestLinkManager)
#include "test_link_manager.moc"
