/*
 * Tests the Image Assistant dialog and the helpers behind it. imageTag turns an ImageTagValues
 * into an IMG tag, or into an INPUT tag in form image mode. sizeForUnit converts a size box
 * between pixels and percent, and imageFileFilter with imageFilterIndex build the filter of the
 * picture file dialogs. The dialog tests open a page on MainWindowFixture, queue answers for the
 * scripted file dialog, register a driver for the next modal frmImage and only then trigger the
 * menu item or button, since the trigger returns once the dialog has closed. They then compare the
 * page's source and the fixture's log of modals, file dialogs, beeps and message boxes.
 */
#include "CDocument.h"
#include "Common.h"
#include "CommonDialog.h"
#include "DialogControls.h"
#include "HelpWindow.h"
#include "ImageHtml.h"
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "SettingsStore.h"
#include "SourceBox.h"
#include "frmImage.h"
#include "WizardCell.h"
#include "formatDoc.h"
#include "frmTableWiz.h"
#include "QtUi.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImageReader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QGroupBox>
#include <QMenu>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

// Registers ImageTagValues with the meta-type system so it can be a column of imageTags_data and
// be read back with QFETCH.
Q_DECLARE_METATYPE(ImageTagValues)

namespace {

// The name filter entries a file name matches, by their descriptions.
QStringList filtersMatching(const QString &fileName)
{
    QStringList matching;
    // Each entry from qtNameFilters ends in " (patterns)", with the patterns separated by blanks;
    // the text before that last " (" is the description, which for the first entry still holds its
    // own "(*.bmp, *.gif, *.jpg)".
    for (const QString &filter : qtNameFilters(imageFileFilter())) {
        // section('(', -1) keeps what follows the last "(" and chopped(1) drops the closing ")",
        // so an entry ending in "(*.[jJ][pP][gG])" gives "*.[jJ][pP][gG]".
        const QString patterns = filter.section('(', -1).chopped(1);
        for (const QString &pattern : patterns.split(' ', Qt::SkipEmptyParts))
            if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern)).match(fileName).hasMatch()) {
                matching << filter.left(filter.lastIndexOf(" ("));
                // One matching pattern is enough; breaking here keeps an entry from being listed
                // twice when several of its patterns match the name.
                break;
            }
    }
    return matching;
}

void chooseUnit(QRadioButton *option)
{
    // click() emits clicked as a user's click does, even on a button that is already checked,
    // whereas setChecked(true) on a checked button emits nothing.
    option->click();
}

} // namespace

// init and cleanup bracket every test function, so each one runs on a fixture just set up with
// f.setUp().
class TestImageAssistant : public QObject {
    Q_OBJECT
    MainWindowFixture f;
    // A reference to the fixture's pointer, not a copy, so it names whatever main window f.setUp()
    // has made.
    MDIForm1 *&w = f.w;

    // A picture of the size, written as BMP.
    QString picture(const QString &name, int width, int height)
    {
        // A solid colour is enough, since the tests only read the picture's size back.
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        // The path lies under the fixture's folder; mkpath makes subfolders such as "site/pics"
        // first, because QImage::save does not create them.
        const QString path = f.dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        // qFatal stops the whole run, as every caller goes on to browse for this very file.
        if (!image.save(path, "BMP"))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    QPlainTextEdit *openPage(const QByteArray &text = "ab", const QString &name = "site/page.html")
    {
        // The page's folder is made before the page is opened, since picture paths are written
        // relative to it; openSelected with 1, 0 leaves the caret after the first character, which
        // is why tags land between "a" and "b".
        QDir().mkpath(QFileInfo(f.dir.filePath(name)).absolutePath());
        QPlainTextEdit *box = f.openSelected(name, text, 1, 0);
        return box;
    }

    // The item opens the Image Assistant, worked by the driver while it is
    // "modal".
    void withDialog(const std::function<void(frmImage *)> &driver, const QString &item = "mnuInsert_Image")
    {
        // The driver is registered before the trigger because the dialog runs modally: the trigger
        // call returns only after the driver has closed it.
        driveNextModal<frmImage>(f.ui(), driver);
        // An item such as "Toolbar3.form_image" names a toolbar and its button; a name without a
        // dot is a menu action of the main window.
        if (item.contains('.'))
            w->button(item.section('.', 0, 0), item.section('.', 1))->trigger();
        else
            w->action(item)->trigger();
        // A failing check here returns from this helper only; QtTest still marks the calling test
        // function as failed.
        QCOMPARE(f.ui().modalShown.value(0), QString("frmImage"));
    }

private slots:
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    // The rows give the attribute order SRC, NAME, ALT, WIDTH, HEIGHT, HSPACE, VSPACE, BORDER,
    // VALUE, ALIGN, and in every row BORDER is written while HSPACE and VSPACE are left out at
    // their defaults.
    void imageTags_data()
    {
        QTest::addColumn<ImageTagValues>("values");
        QTest::addColumn<QString>("tag");
        ImageTagValues typed;
        typed.src = "logo.gif";
        QTest::newRow("a typed file name alone") << typed << "<IMG SRC=\"logo.gif\" BORDER=\"0\">";
        ImageTagValues browsed = typed;
        browsed.width = "64";
        browsed.height = "48";
        QTest::newRow("a browsed picture") << browsed << "<IMG SRC=\"logo.gif\" WIDTH=\"64\" HEIGHT=\"48\" BORDER=\"0\">";
        ImageTagValues emptied = typed;
        // Emptied boxes still give their attributes, with empty values, so it is the untouched
        // default that drops HSPACE and VSPACE.
        emptied.border = "";
        emptied.hspace = "";
        emptied.vspace = "";
        QTest::newRow("emptied border and spacing boxes")
            << emptied << "<IMG SRC=\"logo.gif\" HSPACE=\"\" VSPACE=\"\" BORDER=\"\">";
        ImageTagValues spaced = typed;
        spaced.hspace = "5";
        spaced.vspace = "2.5";
        spaced.border = "3";
        QTest::newRow("spacing and border")
            << spaced << "<IMG SRC=\"logo.gif\" HSPACE=\"5\" VSPACE=\"2.5\" BORDER=\"3\">";
        ImageTagValues zeroWidth = typed;
        // A width of "0" is written, unlike a spacing of "0": width is not dropped for being zero.
        zeroWidth.width = "0";
        QTest::newRow("width 0") << zeroWidth << "<IMG SRC=\"logo.gif\" WIDTH=\"0\" BORDER=\"0\">";
        ImageTagValues percent = browsed;
        // The percent flags append "%" to the number, so 64 becomes "64%" and 100 becomes "100%".
        percent.widthPercent = true;
        percent.height = "100";
        percent.heightPercent = true;
        QTest::newRow("percent")
            << percent << "<IMG SRC=\"logo.gif\" WIDTH=\"64%\" HEIGHT=\"100%\" BORDER=\"0\">";
        ImageTagValues form = typed;
        form.formImage = true;
        QTest::newRow("form image without a value") << form << "<INPUT TYPE=\"image\" SRC=\"logo.gif\" BORDER=\"0\">";
        // The same form values go on from the row before, so this row adds a value, an alignment
        // and a name to the bare form image.
        form.value = "go";
        form.align = "ABSMIDDLE";
        form.name = "send";
        QTest::newRow("form image with a value")
            << form << "<INPUT TYPE=\"image\" SRC=\"logo.gif\" NAME=\"send\" BORDER=\"0\" VALUE=\"go\" ALIGN=\"ABSMIDDLE\">";
        ImageTagValues valueInImage = typed;
        // Outside form image mode the Value box has no attribute to go into, so it is dropped.
        valueInImage.value = "ignored";
        QTest::newRow("a value outside form image mode") << valueInImage << "<IMG SRC=\"logo.gif\" BORDER=\"0\">";
        ImageTagValues noAlign = typed;
        noAlign.align = "- No Alignment -";
        QTest::newRow("- No Alignment -") << noAlign << "<IMG SRC=\"logo.gif\" BORDER=\"0\">";
        ImageTagValues example;
        example.src = "pics/logo.gif";
        example.alt = "Logo";
        example.width = "50";
        example.widthPercent = true;
        example.height = "40";
        example.align = "LEFT";
        QTest::newRow("the example")
            << example << "<IMG SRC=\"pics/logo.gif\" ALT=\"Logo\" WIDTH=\"50%\" HEIGHT=\"40\" BORDER=\"0\" ALIGN=\"LEFT\">";
    }
    void imageTags()
    {
        QFETCH(ImageTagValues, values);
        QFETCH(QString, tag);
        QCOMPARE(imageTag(values), tag);
    }

    // Columns: the box's text, whether Percent is chosen, the picture's size in pixels (0 before
    // any picture) and the box's text afterwards.
    void sizesForUnits_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("percent");
        QTest::addColumn<int>("picture");
        QTest::addColumn<QString>("result");
        // In percent a number above 100 is cut to 100 whatever the picture's size: "101" with no
        // picture still gives "100".
        QTest::newRow("640 to percent") << "640" << true << 640 << "100";
        QTest::newRow("101 to percent") << "101" << true << 0 << "100";
        QTest::newRow("80 stays") << "80" << true << 640 << "80";
        QTest::newRow("100 stays") << "100" << true << 640 << "100";
        QTest::newRow("empty stays") << "" << true << 640 << "";
        // Text that is no number, and an empty box, pass through unchanged in percent mode, since
        // the width box accepts any key.
        QTest::newRow("no number stays") << "wide" << true << 640 << "wide";
        // In pixels the box's text is ignored and the picture's own size is written back, which is
        // "0" before any picture.
        QTest::newRow("pixels: the picture's size") << "50" << false << 640 << "640";
        QTest::newRow("pixels before a picture") << "50" << false << 0 << "0";
    }
    void sizesForUnits()
    {
        QFETCH(QString, box);
        QFETCH(bool, percent);
        QFETCH(int, picture);
        QFETCH(QString, result);
        QCOMPARE(sizeForUnit(box, percent, picture), result);
    }

    void pictureFilterIgnoresLetterCase()
    {
        // Nine entries: "All Files" for the three old kinds, one entry each for those three, four
        // newer kinds and "All Pictures" last.
        QCOMPARE(qtNameFilters(imageFileFilter()).size(), 9);
        // Descriptions and pattern lists alternate, separated by "|"; each letter of a suffix is a
        // bracket class of both cases, so the patterns match on file systems that compare letter
        // case.
        QVERIFY(imageFileFilter().startsWith("All Files (*.bmp, *.gif, *.jpg)|*.[bB][mM][pP];*.[gG][iI][fF];*.[jJ][pP][gG]|"
                                             "BMP Files (*.bmp)|*.[bB][mM][pP]|GIF Files (*.gif)|*.[gG][iI][fF]|"
                                             "JPG Files (*.jpg)|*.[jJ][pP][gG]|"));
        QCOMPARE(filtersMatching("photo.JPG"),
                 QStringList({"All Files (*.bmp, *.gif, *.jpg)", "JPG Files (*.jpg)", "All Pictures"}));
        QCOMPARE(filtersMatching("photo.jpg"),
                 QStringList({"All Files (*.bmp, *.gif, *.jpg)", "JPG Files (*.jpg)", "All Pictures"}));
        QCOMPARE(filtersMatching("Logo.Gif"),
                 QStringList({"All Files (*.bmp, *.gif, *.jpg)", "GIF Files (*.gif)", "All Pictures"}));
        QCOMPARE(filtersMatching("a.BMP"),
                 QStringList({"All Files (*.bmp, *.gif, *.jpg)", "BMP Files (*.bmp)", "All Pictures"}));
        QCOMPARE(filtersMatching("a.PNG"), QStringList({"PNG Files (*.png)", "All Pictures"}));
        // A bare "jpg" has no "." before the suffix and matches no entry.
        QCOMPARE(filtersMatching("jpg"), QStringList());
    }

    // The filter to the character: the entries of old, those of today's
    // web pictures, and last every type the picture reader reads, the
    // listed ones first, each once.
    void pictureFilterText()
    {
        // The list passed in holds png, bmp and svg, which already have entries, and ico twice, so
        // only ico and xpm are appended to "All Pictures", ico before xpm and once.
        QCOMPARE(imageFileFilter({"xpm", "png", "bmp", "ico", "svg", "ico"}),
                 QString("All Files (*.bmp, *.gif, *.jpg)|*.[bB][mM][pP];*.[gG][iI][fF];*.[jJ][pP][gG]|"
                         "BMP Files (*.bmp)|*.[bB][mM][pP]|GIF Files (*.gif)|*.[gG][iI][fF]|"
                         "JPG Files (*.jpg)|*.[jJ][pP][gG]|PNG Files (*.png)|*.[pP][nN][gG]|"
                         "JPEG Files (*.jpeg)|*.[jJ][pP][eE][gG]|SVG Files (*.svg)|*.[sS][vV][gG]|"
                         "WebP Files (*.webp)|*.[wW][eE][bB][pP]|"
                         "All Pictures|*.[bB][mM][pP];*.[gG][iI][fF];*.[jJ][pP][gG];*.[pP][nN][gG];"
                         "*.[jJ][pP][eE][gG];*.[sS][vV][gG];*.[wW][eE][bB][pP];*.[iI][cC][oO];*.[xX][pP][mM]"));
        // imageFilterIndex counts from 1, so 9 is the ninth and last entry; Qt's lists count from
        // 0, hence the "- 1".
        QCOMPARE(imageFilterIndex(), 9);
        QCOMPARE(qtNameFilters(imageFileFilter()).at(imageFilterIndex() - 1).section(" (", 0, 0),
                 QString("All Pictures"));
    }

    // "All Pictures" holds every type the program's picture reader reads,
    // in any letter case.
    void allPicturesHoldsEveryTypeRead()
    {
        // These types must be readable in the Qt build the tests run with; otherwise the test
        // stops, naming the type.
        const QList<QByteArray> formats = QImageReader::supportedImageFormats();
        for (const char *type : {"bmp", "gif", "jpg", "jpeg", "png", "svg", "webp"})
            QVERIFY2(formats.contains(type), type);
        // Every format Qt's reader reports, in small and in capital letters, must fall under "All
        // Pictures".
        for (const QByteArray &format : formats) {
            const QString name = "picture." + QString::fromLatin1(format);
            QVERIFY2(filtersMatching(name).contains("All Pictures"), qPrintable(name));
            QVERIFY2(filtersMatching(name.toUpper()).contains("All Pictures"), qPrintable(name.toUpper()));
        }
        // "All Files" holds only bmp, gif and jpg patterns, so a text or HTML file matches no
        // entry at all.
        QCOMPARE(filtersMatching("notes.txt"), QStringList());
        QCOMPARE(filtersMatching("page.html"), QStringList());
    }

    // Every file dialog that picks a picture opens on "All Pictures".
    void everyPictureDialogOpensOnAllPictures_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("Insert > Image") << "Insert > Image";
        QTest::newRow("the form's image button") << "the form's image button";
        QTest::newRow("a table cell's Image Assistant") << "a table cell's Image Assistant";
        QTest::newRow("Format Document's background picture") << "Format Document's background picture";
    }
    void everyPictureDialogOpensOnAllPictures()
    {
        // Each row reaches the picture file dialog from a different place; the checks after the
        // branches are the same for all of them.
        QFETCH(QString, dialog);
        openPage("<TITLE>t</TITLE>");
        // The queued cancel makes the file dialog return with no file, so each path ends right
        // after the dialog was asked for.
        f.ui().cancelFileDialog();
        const auto browse = [](frmImage *d) { d->cmbBrowse->click(); };
        if (dialog == "Insert > Image") {
            withDialog(browse);
        } else if (dialog == "the form's image button") {
            withDialog(browse, "Toolbar3.form_image");
        } else if (dialog == "a table cell's Image Assistant") {
            // Inside the Table Wizard the Image Assistant is a modal of its own, so its driver is
            // registered before the cell menu's image item is triggered.
            withWizardCell(f, [&](frmTableWiz *wiz) {
                driveNextModal<frmImage>(f.ui(), browse);
                wiz->mnuTableWiz->findChild<QAction *>("mnuTableWiz_image")->trigger();
            });
        } else {
            // Format Document opens its picture browse on a double-click in the background picture
            // box.
            driveNextModal<formatDoc>(f.ui(),
                                      [](formatDoc *d) { QTest::mouseDClick(d->txtBgGraphic, Qt::LeftButton); });
            w->action("mnuTools_Format")->trigger();
        }
        QCOMPARE(f.ui().fileDialogs.size(), 1);
        const FileDialogRequest &asked = f.ui().fileDialogs.first();
        QCOMPARE(asked.title, QString("Select and image file"));
        QCOMPARE(asked.nameFilters, qtNameFilters(imageFileFilter()));
        // filterIndex is the 0-based position of "All Pictures", the last entry.
        QCOMPARE(asked.filterIndex, imageFilterIndex() - 1);
        QVERIFY(asked.nameFilters.at(asked.filterIndex).startsWith("All Pictures ("));
        QVERIFY(asked.fileMustExist);
        QVERIFY(!asked.multiSelect);
        // A cancel ends the action without a word.
        QVERIFY2(f.ui().messages.isEmpty(), qPrintable(f.ui().messages.value(0).text));
    }

    // Qt's own file dialog, set up as the picture dialogs set it up, shows
    // every picture of a folder at first, and nothing else but folders.
    void thePictureDialogShowsEveryPictureAtFirst()
    {
        QTemporaryDir folder;
        const QStringList pictures = {"a.png", "b.svg", "c.webp", "d.BMP", "e.jpeg", "f.gif", "g.JPG", "h.ico"};
        // Empty files are enough, as the filter goes by name; the two non-pictures are there to be
        // left out.
        for (const QString &name : pictures + QStringList{"notes.txt", "page.html"}) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // The subfolder checks that folders stay visible under the picture filter.
        QVERIFY(QDir(folder.path()).mkdir("pics"));
        FileDialogRequest request;
        request.initDir = folder.path();
        request.nameFilters = qtNameFilters(imageFileFilter());
        request.filterIndex = imageFilterIndex() - 1;
        QFileDialog qtDialog;
        // Only the non-native dialog has a QFileSystemModel and the "fileTypeCombo" box as
        // children that findChild can reach.
        qtDialog.setOption(QFileDialog::DontUseNativeDialog, true);
        auto *model = qtDialog.findChild<QFileSystemModel *>();
        QVERIFY(model);
        // The spy is made before setUpFileDialog points the dialog at the folder and the load
        // begins, so directoryLoaded cannot be missed.
        QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
        setUpFileDialog(qtDialog, request);
        auto *combo = qtDialog.findChild<QComboBox *>("fileTypeCombo");
        QVERIFY(combo);
        QCOMPARE(combo->currentText(), QString("All Pictures"));
        QCOMPARE(combo->count(), 9);
        // QTRY keeps the event loop running while QFileSystemModel fills its rows from a
        // background thread.
        QTRY_VERIFY(!loaded.isEmpty());
        const QModelIndex root = model->index(folder.path());
        // Eight pictures plus "pics": notes.txt and page.html must not be rows at all.
        QTRY_COMPARE(model->rowCount(root), int(pictures.size()) + 1);
        QStringList shown;
        for (int row = 0; row < model->rowCount(root); ++row)
            shown << model->index(row, 0, root).data().toString();
        shown.sort();
        // Every name begins with a small letter, so the sorted list runs from a.png to h.ico and
        // ends with "pics".
        QCOMPARE(shown, QStringList(pictures) << "pics");
    }

    // After the three kinds of old, the pictures of today's web sites are
    // offered, each in an entry of its own, and their sizes are read as
    // the others' are.
    void picturesOfTheDesktop_data()
    {
        // Each row is a picture under "pics" and the one entry, besides "All Pictures", that its
        // name must match.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("entry");
        QTest::newRow("PNG") << "pics/logo.png" << "PNG Files (*.png)";
        QTest::newRow("JPEG") << "pics/photo.jpeg" << "JPEG Files (*.jpeg)";
        QTest::newRow("SVG") << "pics/drawing.svg" << "SVG Files (*.svg)";
        QTest::newRow("WebP") << "pics/photo.webp" << "WebP Files (*.webp)";
    }
    void picturesOfTheDesktop()
    {
        QFETCH(QString, name);
        QFETCH(QString, entry);
        QStringList entries;
        // The descriptions alone, the part before the last " (".
        for (const QString &filter : qtNameFilters(imageFileFilter()))
            entries << filter.left(filter.lastIndexOf(" ("));
        QCOMPARE(entries, QStringList({"All Files (*.bmp, *.gif, *.jpg)", "BMP Files (*.bmp)", "GIF Files (*.gif)",
                                       "JPG Files (*.jpg)", "PNG Files (*.png)", "JPEG Files (*.jpeg)",
                                       "SVG Files (*.svg)", "WebP Files (*.webp)", "All Pictures"}));
        QCOMPARE(filtersMatching(QFileInfo(name).fileName()), QStringList({entry, "All Pictures"}));

        const QString path = f.dir.filePath("site/" + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        // QImage cannot write SVG, so the drawing is written as text, 40 by 30 like the others.
        if (name.endsWith(".svg")) {
            f.write("site/" + name, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\">"
                                    "<rect width=\"40\" height=\"30\" fill=\"teal\"/></svg>\n");
        } else {
            QImage image(40, 30, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            // The suffix in capitals serves as the format name for save(): "PNG", "JPEG" or
            // "WEBP".
            QVERIFY2(image.save(path, QFileInfo(name).suffix().toUpper().toLatin1()), qPrintable(name));
        }
        QPlainTextEdit *box = openPage();
        // The queued path is what the scripted file dialog hands back at the Browse click.
        f.ui().answerFiles({path});
        withDialog([&](frmImage *d) {
            d->cmbBrowse->click();
            QVERIFY(f.ui().messages.isEmpty());
            QCOMPARE(d->txtWidth->text(), QString("40"));
            QCOMPARE(d->txtHeight->text(), QString("30"));
            d->cmdInsert->click();
        });
        // The page sits in "site", so SRC is the path relative to it, for example "pics/logo.png".
        QCOMPARE(sourceText(box), "a<IMG SRC=\"" + name + "\" WIDTH=\"40\" HEIGHT=\"30\" BORDER=\"0\">b");
    }

    void opensAsDesigned()
    {
        openPage();
        withDialog([](frmImage *d) {
            QCOMPARE(d->windowTitle(), QString("Image Assistant"));
            QStringList alignments;
            for (int i = 0; i < d->cboAlign->count(); ++i)
                alignments << d->cboAlign->itemText(i);
            QCOMPARE(alignments, imageAlignments());
            QCOMPARE(d->cboAlign->currentIndex(), 0);
            QCOMPARE(d->txtBorder->text(), QString("0"));
            QCOMPARE(d->txtHspace->text(), QString("0"));
            QCOMPARE(d->txtVspace->text(), QString("0"));
            QVERIFY(d->txtWidth->text().isEmpty() && d->txtHeight->text().isEmpty());
            QVERIFY(d->Option1[0]->isChecked() && d->Option2[0]->isChecked());
            QCOMPARE(d->Option1[0]->text(), QString("Pixles"));
            QCOMPARE(d->heightFrame->title(), QString("Heigth"));
            // UpDown4 and UpDown5 move their maximum between 2500 and 100 with the width and
            // height unit options, as unitOptions shows.
            QCOMPARE(QList<int>({d->UpDown1->maximum(), d->UpDown2->maximum(), d->UpDown3->maximum(),
                                 d->UpDown4->maximum(), d->UpDown5->maximum()}),
                     QList<int>({10, 100, 100, 2500, 2500}));
            // In plain image mode the Value box is hidden and disabled, so nothing typed can reach
            // it.
            QVERIFY(d->txtValue->isHidden() && !d->txtValue->isEnabled() && d->lblValue->isHidden());
            // picWidth stays 0 until a picture has been read.
            QCOMPARE(d->picWidth, 0);
            // The border and spacing boxes drop every key but digits and ".".
            d->txtBorder->clear();
            QTest::keyClicks(d->txtBorder, "1a.5-");
            QCOMPARE(d->txtBorder->text(), QString("1.5"));
            // The width box takes any key, which is why sizeForUnit has to keep text that is no
            // number.
            QTest::keyClicks(d->txtWidth, "5a");
            QCOMPARE(d->txtWidth->text(), QString("5a"));
        });
    }

    // Rows: settings to write first, whether the document is an untitled one from a template, and
    // the SRC expected.
    void browse_data()
    {
        QTest::addColumn<QStringList>("settings");  // key=value of section User
        QTest::addColumn<bool>("untitled");
        QTest::addColumn<QString>("written");  // "<dir>" for the test's folder
        // By default the path is relative to the page's folder "site", with the file name's letter
        // case kept.
        QTest::newRow("relative") << QStringList() << false << "pics/Logo One.bmp";
        QTest::newRow("relative, lower case") << QStringList({"LCase=True"}) << false << "pics/logo one.bmp";
        QTest::newRow("relative paths off") << QStringList({"relPath=False"}) << false << "<dir>/site/pics/Logo One.bmp";
        QTest::newRow("off, lower case") << QStringList({"relPath=False", "LCase=True"}) << false
                                         << "<dir>/site/pics/logo one.bmp";
        // For an untitled document the full path is written, even with relative paths on.
        QTest::newRow("untitled: full path") << QStringList() << true << "<dir>/site/pics/Logo One.bmp";
    }
    void browse()
    {
        QFETCH(QStringList, settings);
        QFETCH(bool, untitled);
        QFETCH(QString, written);
        for (const QString &setting : settings)
            SettingsStore::saveSetting("User", setting.section('=', 0, 0), setting.section('=', 1));
        const QString pic = picture("site/pics/Logo One.bmp", 64, 48);
        QPlainTextEdit *box = nullptr;
        if (untitled) {
            // The second argument opens the template as an untitled document, which IsUntitled()
            // then confirms.
            QVERIFY(w->fileOpen(f.write("site/template.tpl", "ab"), true));
            w->enableMenuItems();
            box = w->activeSourceBox();
            QVERIFY(activeDocument()->IsUntitled());
            // The caret goes after "a", as openPage places it.
            MainWindowFixture::select(box, 1, 0);
        } else {
            box = openPage();
        }
        // Forgets what opening the document logged, so the log compared below holds only the
        // dialog's steps.
        f.ui().clearRecords();
        // A folder set elsewhere shows that the file dialog starts in lastDirectory and that a
        // chosen picture moves it to the picture's folder.
        lastDirectory = "/somewhere/else";
        f.ui().answerFiles({pic});
        written.replace("<dir>", f.dir.path());
        // Lower case applies to the whole written path, the test's folders included.
        if (settings.contains("LCase=True"))
            written = written.toLower();  // folders included
        withDialog([&](frmImage *d) {
            d->cmbBrowse->click();
            QCOMPARE(d->txtImageName->text(), written);
            QCOMPARE(d->picWidth, 64);
            QCOMPARE(d->picHeight, 48);
            QCOMPARE(d->txtWidth->text(), QString("64"));
            QCOMPARE(d->txtHeight->text(), QString("48"));
            // The preview label takes the picture's own size, 64 by 48.
            QCOMPARE(d->Picture1->size(), QSize(64, 48));
            QCOMPARE(d->Picture1->pixmap().size(), QSize(64, 48));
            d->cmdInsert->click();
        });
        QCOMPARE(sourceText(box), "a<IMG SRC=\"" + written + "\" WIDTH=\"64\" HEIGHT=\"48\" BORDER=\"0\">b");
        QCOMPARE(lastDirectory, f.dir.filePath("site/pics"));
        const FileDialogRequest &asked = f.ui().fileDialogs.value(0);
        QCOMPARE(asked.title, QString("Select and image file"));
        QCOMPARE(asked.initDir, QString("/somewhere/else"));
        QVERIFY(asked.fileMustExist);
        QCOMPARE(asked.nameFilters, qtNameFilters(imageFileFilter()));
        QCOMPARE(f.ui().log, QStringList({"modal frmImage", "file Select and image file"}));
    }

    void browseCancelledOrNoPicture()
    {
        QPlainTextEdit *box = openPage();
        // The ".jpg" suffix passes the filter but the content is text, so only reading the file
        // shows it is no picture.
        const QString notPicture = f.write("site/notes.jpg", "just text");
        lastDirectory = "/start";
        // Answers are used in the order queued: the first Browse gets the cancel, the second the
        // text file.
        f.ui().cancelFileDialog();
        f.ui().answerFiles({notPicture});
        withDialog([&](frmImage *d) {
            d->txtImageName->setText("typed.gif");
            d->cmbBrowse->click();  // cancelled
            // A cancel keeps the typed name and lastDirectory as they were.
            QCOMPARE(d->txtImageName->text(), QString("typed.gif"));
            QCOMPARE(lastDirectory, QString("/start"));
            QVERIFY(f.ui().messages.isEmpty());

            d->cmbBrowse->click();
            QCOMPARE(f.ui().messages.size(), 1);
            QCOMPARE(f.ui().lastMessage().icon, MsgIcon::Exclamation);
            QCOMPARE(f.ui().lastMessage().title, QString("Invalid file format"));
            QCOMPARE(f.ui().lastMessage().text, notPicture + " is not a valid image file.");
            // A rejected file clears the name and the size read, yet lastDirectory still moves to
            // its folder.
            QVERIFY(d->txtImageName->text().isEmpty());
            QCOMPARE(lastDirectory, f.dir.filePath("site"));
            QCOMPARE(d->picWidth, 0);

            // Nothing to insert: said so, and the dialog stays.
            d->cmdInsert->click();
            QCOMPARE(f.ui().lastMessage().title, QString("No image file selected."));
            QCOMPARE(f.ui().lastMessage().text, QString("You must select an image file first."));
            QVERIFY(d->isVisible());
        });
        // A beep comes before each message box in the log.
        QCOMPARE(f.ui().log, QStringList({"modal frmImage", "file Select and image file", "file Select and image file",
                                          "beep", "msgbox Invalid file format", "beep",
                                          "msgbox No image file selected."}));
        QCOMPARE(sourceText(box), QString("ab"));
    }

    // The unit options: Percent caps a number at 100 and leaves a text
    // that is no number alone; Pixels gives the picture's size back; a
    // picture browsed in Percent mode gives 100.
    void unitOptions()
    {
        openPage();
        const QString pic = picture("site/wide.bmp", 640, 30);
        // Two answers, one for each Browse click below.
        f.ui().answerFiles({pic});
        f.ui().answerFiles({pic});
        withDialog([&](frmImage *d) {
            chooseUnit(d->Option1[0]);
            // Pixels before any picture give picWidth 0, hence "0".
            QCOMPARE(d->txtWidth->text(), QString("0"));  // no picture yet
            d->cmbBrowse->click();
            QCOMPARE(d->txtWidth->text(), QString("640"));
            chooseUnit(d->Option1[1]);
            // 640 is above 100, so Percent gives "100", and the width spinner's maximum drops to
            // 100.
            QCOMPARE(d->txtWidth->text(), QString("100"));
            QCOMPARE(d->UpDown4->maximum(), 100);
            d->txtWidth->setText("80");
            // Choosing Percent again leaves a number of 100 or less as it stands.
            chooseUnit(d->Option1[1]);
            QCOMPARE(d->txtWidth->text(), QString("80"));
            d->txtWidth->setText("wide");
            chooseUnit(d->Option1[1]);
            QCOMPARE(d->txtWidth->text(), QString("wide"));
            // Back in pixels the box gets picWidth again, whatever it held.
            chooseUnit(d->Option1[0]);
            QCOMPARE(d->txtWidth->text(), QString("640"));
            QCOMPARE(d->UpDown4->maximum(), 2500);
            // The height goes by its own options.
            QCOMPARE(d->txtHeight->text(), QString("30"));
            chooseUnit(d->Option2[1]);
            // 30 is not above 100, so the height keeps it.
            QCOMPARE(d->txtHeight->text(), QString("30"));
            QCOMPARE(d->UpDown5->maximum(), 100);
            QCOMPARE(d->UpDown4->maximum(), 2500);

            chooseUnit(d->Option1[1]);
            // A picture browsed while both units are Percent sets each box to 100.
            d->cmbBrowse->click();
            QCOMPARE(d->txtWidth->text(), QString("100"));
            QCOMPARE(d->txtHeight->text(), QString("100"));
            // SRC is relative to the page in "site", so it is the file name alone.
            QCOMPARE(d->buildImageString(), "<IMG SRC=\"wide.bmp\" WIDTH=\"100%\" HEIGHT=\"100%\" BORDER=\"0\">");
        });
        QVERIFY(f.ui().messages.isEmpty());
    }

    // A picture larger than the preview scrolls in it.
    void previewScrolls()
    {
        openPage();
        f.ui().answerFiles({picture("site/big.bmp", 900, 700)});
        withDialog([](frmImage *d) {
            d->cmbBrowse->click();
            // The scroll bars get their range once the layout has run, hence the wait.
            QTRY_VERIFY(d->HScroll1->maximum() > 0);
            QVERIFY(d->VScroll1->maximum() > 0);
            d->HScroll1->setValue(50);
            // Scrolling moves the picture inside the preview to the left by the same amount.
            QCOMPARE(d->Picture1->x(), -50);
        });
    }

    // From the form-elements toolbar the Value box shows and an INPUT is
    // written; the menu item afterwards writes an IMG again.
    void formImageThenImage()
    {
        QPlainTextEdit *box = openPage();
        withDialog([](frmImage *d) {
            // Opened from the form elements toolbar, the Value box is visible and enabled.
            QVERIFY(d->txtValue->isVisible() && d->txtValue->isEnabled() && d->lblValue->isVisible());
            d->txtImageName->setText("go.gif");
            d->txtValue->setText("search");
            d->cboAlign->setCurrentIndex(d->cboAlign->findText("RIGHT"));
            d->cmdInsert->click();
        }, "Toolbar3.form_image");
        QCOMPARE(sourceText(box), QString("a<INPUT TYPE=\"image\" SRC=\"go.gif\" BORDER=\"0\" VALUE=\"search\" "
                                          "ALIGN=\"RIGHT\">b"));
        // The menu opens the dialog afresh: the name typed before is gone and the Value box is
        // hidden again.
        withDialog([](frmImage *d) {
            QVERIFY(d->txtValue->isHidden());
            QVERIFY(d->txtImageName->text().isEmpty());
            d->txtImageName->setText("x.gif");
            d->txtValue->setText("kept out");
            d->cmdInsert->click();
        });
        // The caret was left after the first tag, so the second follows it directly, and it
        // carries no VALUE.
        QVERIFY(sourceText(box).contains("ALIGN=\"RIGHT\"><IMG SRC=\"x.gif\" BORDER=\"0\">b"));
        QCOMPARE(f.ui().modalShown, QStringList({"frmImage", "frmImage"}));
    }

    void helpByMode()
    {
        openPage();
        QStringList topics;
        // The hook keeps only what follows "::/", the page inside the help file.
        setHelpViewerHook([&topics](QWidget *, const QString &topic) { topics << topic.section("::/", -1); });
        withDialog([](frmImage *d) { d->cmdHelp->click(); });
        withDialog([](frmImage *d) { d->cmdHelp->click(); }, "Toolbar3.form_image");
        setHelpViewerHook({});
        // Image mode opens 23.html, form image mode 51.html.
        QCOMPARE(topics, QStringList({"23.html", "51.html"}));
        for (const QString &page : topics)
            QVERIFY(QFile::exists(QString::fromLocal8Bit(qgetenv("TAGLOOM_TEST_SOURCE_DIR")) + "/data/HTML Help/" + page));
    }

    // Opened from the Table Wizard's cell menu, the tag goes into the cell box.
    void intoTheWizardsCell()
    {
        QPlainTextEdit *box = openPage("untouched");
        withWizardCell(f, [this](frmTableWiz *wiz) {
            driveNextModal<frmImage>(f.ui(), [](frmImage *d) {
                d->txtImageName->setText("cell.gif");
                d->cmdInsert->click();
            });
            wiz->mnuTableWiz->findChild<QAction *>("mnuTableWiz_image")->trigger();
            // The tag goes between the brackets of the cell box, where its caret stands.
            QCOMPARE(wiz->txtCellText->toPlainText(), QString("[<IMG SRC=\"cell.gif\" BORDER=\"0\">]"));
        });
        // Both dialogs were shown modally, the wizard first, and the page itself is left alone.
        QCOMPARE(f.ui().modalShown, QStringList({"frmTableWiz", "frmImage"}));
        QCOMPARE(sourceText(box), QString("untouched"));
    }
};


// Builds main() for the class; the .moc include is needed because a Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestImageAssistant)
#include "test_image_assistant.moc"
