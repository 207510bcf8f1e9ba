#pragma once
// Access to the help pages. A caller makes a fresh HtmlHelp for one request:
// it names its own window and the help file, then asks for the home page or
// for one topic page. The "help file" is the folder "HTML Help" under the
// program folder; callers still name it as the compiled file inside it
// (programFolder() + "/HTML Help/Tagloom HTML Help.chm") and ask for a topic
// as "file::/page", and the help window reads the folder and the page from
// that text.

#include <QPointer>
#include <QString>

class QWidget;

class HtmlHelp {
public:
    // Both setters keep their failures to themselves: a value that cannot be
    // stored sets HelpError, and the display calls then show an error box.
    // A file name that is empty or holds a NUL character names no help file.
    void set_help_file_name(const QString &name);
    void set_caller_hwnd(QWidget *owner);

    bool HelpError() const { return m_helpError; }

    // Shows the help file's home page.
    void help_home();
    // Appends "::/" and the topic to the stored file name (a second call on
    // the same object appends a second one) and shows that page.
    void help_topic(const QString &topic);

private:
    void showLoadError();

    QString m_helpFileName;
    QPointer<QWidget> m_callerHwnd;
    bool m_helpError = false;
};

// programFolder() + "/HTML Help/Tagloom HTML Help.chm": the name every
// caller gives the help file.
QString helpFilePath();

// One line for a Help button or a help command: a fresh HtmlHelp owned by
// the caller, the help file, then the topic ("38.html") or the home page.
void showHelpTopic(QWidget *caller, const QString &topic);
void showHelpHome(QWidget *caller);

// How a "file" or "file::/topic" text maps onto the help folder: the folder
// is the file's own folder (or the file itself when it names a folder); the
// page is what follows the last "::/", or "index.html" without a topic.
QString helpFolderOf(const QString &fileAndTopic);
QString helpPageOf(const QString &fileAndTopic);
// The folder and the page joined: the page file to show.
QString helpPagePath(const QString &fileAndTopic);
