/*
 * Carries out help requests. The setters store the caller's window and the help file name, and a
 * failure sets m_helpError instead of throwing. help_home and help_topic then show the viewer for
 * the stored name, or an error box when a setter failed. The free functions make a one-off
 * HtmlHelp per request, and the folder and page functions split a "file::/topic" text to find the
 * page file.
 */
#include "HtmlHelp.h"

#include "HelpWindow.h"
#include "ProgramFolder.h"
#include "RuntimeError.h"
#include "Ui.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace {

// Written by help_topic and read back by helpFolderOf and helpPageOf.
const QString kTopicSeparator = QStringLiteral("::/");

// A setter's failure must not reach its caller: it only marks the object.
template <typename Body>
void storeProperty(bool &helpError, Body body)
{
    try {
        body();
    } catch (...) {
        helpError = true;
    }
}

} // namespace

void HtmlHelp::set_help_file_name(const QString &name)
{
    storeProperty(m_helpError, [&] {
        // Checked before the assignment, so a rejected name keeps the earlier one; the error
        // number is 52.
        if (name.isEmpty() || name.contains(QChar(0)))
            throw RuntimeError(52, QStringLiteral("Bad file name or number"));
        m_helpFileName = name;
    });
}

void HtmlHelp::set_caller_hwnd(QWidget *owner)
{
    storeProperty(m_helpError, [&] { m_callerHwnd = owner; });
}

void HtmlHelp::showLoadError()
{
    msgBox(MsgIcon::Critical, MsgButtons::OK,
           QStringLiteral("The HTML Help file cannot be loaded, an error was encountered."),
           QStringLiteral("HTML Help file error"));
}

void HtmlHelp::help_home()
{
    // Unlike help_topic, the home request also beeps before the error box.
    if (m_helpError) {
        beep();
        showLoadError();
        return;
    }
    showHelpViewer(m_callerHwnd, m_helpFileName);
}

void HtmlHelp::help_topic(const QString &topic)
{
    // The name grows before the error check, so a failed object gets the topic appended too.
    m_helpFileName = m_helpFileName + kTopicSeparator + topic;
    if (m_helpError) {
        showLoadError();
        return;
    }
    showHelpViewer(m_callerHwnd, m_helpFileName);
}

QString helpFilePath()
{
    return programFolder() + QStringLiteral("/HTML Help/Tagloom HTML Help.chm");
}

void showHelpTopic(QWidget *caller, const QString &topic)
{
    HtmlHelp help;
    help.set_caller_hwnd(caller);
    help.set_help_file_name(helpFilePath());
    help.help_topic(topic);
}

void showHelpHome(QWidget *caller)
{
    HtmlHelp help;
    help.set_caller_hwnd(caller);
    help.set_help_file_name(helpFilePath());
    help.help_home();
}

QString helpFolderOf(const QString &fileAndTopic)
{
    // The first separator ends the file part and the last one starts the page:
    // "d/h.chm::/a::/b.html" gives folder "d" (made absolute) and page "b.html".
    const int cut = fileAndTopic.indexOf(kTopicSeparator);
    const QString file = cut < 0 ? fileAndTopic : fileAndTopic.left(cut);
    const QFileInfo info(file);
    // For a file or a missing path the parent folder is used: "/p/HTML Help/x.chm" gives "/p/HTML
    // Help".
    return QDir::cleanPath(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
}

QString helpPageOf(const QString &fileAndTopic)
{
    const int cut = fileAndTopic.lastIndexOf(kTopicSeparator);
    const QString page = cut < 0 ? QString() : fileAndTopic.mid(cut + kTopicSeparator.size());
    // A trailing "::/" with nothing after it also gives "index.html".
    return page.isEmpty() ? QStringLiteral("index.html") : page;
}

QString helpPagePath(const QString &fileAndTopic)
{
    return helpFolderOf(fileAndTopic) + QLatin1Char('/') + helpPageOf(fileAndTopic);
}
