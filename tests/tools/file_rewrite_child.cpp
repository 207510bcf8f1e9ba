// A child process for the file-writing tests: it writes files as the
// editor does, as whatever user the test starts it as, and can end itself
// with SIGKILL at a given step of a rewrite of many files.
//
//   file_rewrite_child save <path> <file holding the new bytes>
//   file_rewrite_child rewrite-one <find> <replace> <path>
//   file_rewrite_child rewrite <find> <replace> <kill at step, or -1> <path>...
//   file_rewrite_child recover [Yes|No]...
//
// It prints its effective user first ("user N"), then one line a step:
// "rewritten I <outcome>" after each file is read and its new bytes
// written beside it, "waiting" when the disk is first waited for (once a
// commit), "done I written|failed" as each file takes its new bytes; then
// "end".
// Steps are counted from 1 in the order printed. The exit status is 0 when
// no file failed.
//
// With FILE_REWRITE_CHILD_KILL_AT set to the name of a step of the writer
// ("half written", see setWriteStepHook), it ends itself with SIGKILL there.
//
// "recover" does what the editor does at its start: it settles what writes
// in place that never finished left (answering its questions with the
// answers given, in order) and removes the temporary files of processes
// that are gone. It prints each message box as "message <icon> <title>:
// <text>" (line breaks as "|"), and "end".

#include "InterruptedWrites.h"
#include "MultiReplace.h"
#include "ScriptedUi.h"
#include "TextFileRewrite.h"
#include "WholeFileWrite.h"
#include "WriteJournal.h"

#include <QCoreApplication>
#include <QFile>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

int g_step = 0;
int g_killAt = -1;
QByteArray g_last;

void step(const QByteArray &line)
{
    if (line == "waiting" && g_last == line)
        return;
    g_last = line;
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
    if (++g_step == g_killAt)
        ::kill(::getpid(), SIGKILL);
}

const char *nameOf(RewriteOutcome outcome)
{
    switch (outcome) {
    case RewriteOutcome::Unchanged:
        return "unchanged";
    case RewriteOutcome::Written:
        return "written";
    case RewriteOutcome::ReadOnly:
        return "read-only";
    case RewriteOutcome::OpenUnsaved:
        return "open-unsaved";
    case RewriteOutcome::NotInEncoding:
        return "not-in-encoding";
    case RewriteOutcome::Failed:
        break;
    }
    return "failed";
}

TextChange replacing(const QString &find, const QString &replace)
{
    const QList<FindReplacePair> pairs{{find, replace}};
    return [pairs](QString &text) { return applyPairs(text, pairs, Qt::CaseSensitive); };
}

void hookTheWriter()
{
    const QByteArray killAt = qgetenv("FILE_REWRITE_CHILD_KILL_AT");
    if (killAt.isEmpty())
        return;
    setWriteStepHook([killAt](const char *name) {
        if (killAt == name)
            ::kill(::getpid(), SIGKILL);
        return true;
    });
}

const char *iconName(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Critical:
        return "critical";
    case MsgIcon::Question:
        return "question";
    case MsgIcon::Exclamation:
        return "exclamation";
    case MsgIcon::Information:
        return "information";
    case MsgIcon::None:
        break;
    }
    return "none";
}

int recover(const QStringList &answers)
{
    ScopedScriptedUi scripted;
    for (const QString &answer : answers)
        scripted->msgAnswers.push_back(answer == QLatin1String("Yes") ? MsgAnswer::Yes : MsgAnswer::No);
    offerInterruptedWrites(nullptr);
    WriteJournal::removeStaleTemporaries();
    for (const MessageRequest &message : scripted->messages) {
        QString text = message.text;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("|"));
        std::printf("message %s %s: %s\n", iconName(message.icon), qPrintable(message.title), qPrintable(text));
    }
    std::printf("end\n");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    std::printf("user %u\n", unsigned(::geteuid()));
    std::fflush(stdout);
    hookTheWriter();
    if (!args.isEmpty() && args[0] == QLatin1String("recover"))
        return recover(args.mid(1));
    if (args.size() == 3 && args[0] == QLatin1String("save")) {
        QFile bytes(args[2]);
        if (!bytes.open(QIODevice::ReadOnly))
            return 2;
        const bool saved = saveWholeFile(args[1], bytes.readAll());
        step(saved ? "saved" : "failed");
        return saved ? 0 : 1;
    }
    if (args.size() == 4 && args[0] == QLatin1String("rewrite-one")) {
        const RewriteOutcome outcome = rewriteTextFile(args[3], replacing(args[1], args[2]));
        step(QByteArray("rewritten 1 ") + nameOf(outcome));
        return outcome == RewriteOutcome::Written || outcome == RewriteOutcome::Unchanged ? 0 : 1;
    }
    if (args.size() >= 5 && args[0] == QLatin1String("rewrite")) {
        g_killAt = args[3].toInt();
        const QStringList paths = args.mid(4);
        bool all = true;
        TextFileRewrites rewrites(
            [&paths, &all](const QString &path, bool written) {
                all = all && written;
                step(QStringLiteral("done %1 %2")
                         .arg(paths.indexOf(path) + 1)
                         .arg(written ? QStringLiteral("written") : QStringLiteral("failed"))
                         .toUtf8());
            },
            [] { step("waiting"); });
        const TextChange change = replacing(args[1], args[2]);
        for (qsizetype i = 0; i < paths.size(); ++i) {
            const RewriteOutcome outcome = rewrites.rewrite(paths[i], change);
            all = all && (outcome == RewriteOutcome::Written || outcome == RewriteOutcome::Unchanged);
            step(QByteArray("rewritten ") + QByteArray::number(i + 1) + ' ' + nameOf(outcome));
        }
        rewrites.commit();
        step("end");
        return all ? 0 : 1;
    }
    std::fprintf(stderr, "usage: see the top of file_rewrite_child.cpp\n");
    return 2;
}
