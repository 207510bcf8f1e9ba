/*
 * Supplies the shared document filter and its starting entry, and fills a common dialog with them
 * and the last folder before showing it to save; the dialog's chosen file name is returned.
 */
#include "DocumentFilter.h"
#include "Common.h"
#include "CommonDialog.h"
#include "SettingsStore.h"

QString documentFileFilter()
{
    return QStringLiteral(
        "All Files (*.*)|*.*|"
        "Active Server Pages (*.asp)|*.asp;|"
        "CGI Source Files (*.cgi, *.pl, *.pm, *.c, *.h)|*.pl;*.cgi;*.c;*.pm;*.h|"
        "HTML Files (*.html, *.htm, *.shtml)|*.html;*.htm;*.shtml|"
        "JavaScript Files (*.js)|*.js|"
        "Text Files (*.txt)|*.txt|"
        "VBScript Files (*.vbs)|*.vbs|"
        "Web Related (*.asp, *.js, *.vbs, *.tpl, *.cdf)|*.asp;*.js;*.vbs;*.tpl;*.cdf");
}

int documentFilterIndex()
{
    // The stored 0 to 7 becomes the 1-based index the dialog takes: 0 gives 1, the All Files
    // entry.
    return int(SettingsStore::getLongSetting(QStringLiteral("User"), QStringLiteral("DFilter"), 0, 0, 7)) + 1;
}

QString showDocumentSaveDialog(CommonDialog &dialog, long flags, QWidget *owner)
{
    dialog.InitDir = lastDirectory;
    dialog.DialogTitle = QStringLiteral("Save HTML file as");
    dialog.CancelError = true;
    dialog.Filter = documentFileFilter();
    dialog.FilterIndex = documentFilterIndex();
    dialog.Flags = flags;
    dialog.ShowSave(owner);
    return dialog.FileName;
}
