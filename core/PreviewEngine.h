#pragma once
// The browser engine behind every preview, as a process-wide matter: the
// switches it starts with, whether it can start at all, keeping its
// start-up chatter off the terminal, and its one way to the network.

#include <QObject>
#include <QString>
#include <functional>

class QTcpServer;
class QTcpSocket;

// Call once in main(), before the application object exists (the engine
// reads its switches and the toolkit its attributes there):
// - as root the engine refuses to start without its no-sandbox switch and
//   takes the whole process down with it, so the switch is added;
// - the engine's own log keeps to fatal errors unless the user's switches
//   say otherwise, and the toolkit's report of how it set the engine up
//   stays off;
// - the preview is drawn in software, so that the first one keeps the main
//   window's native window (and its place, size and picture) as it is.
void preparePreviewEngine();

// The engine's switches for the ones the environment gives: the no-sandbox
// switch appended when the process runs as root, the log level appended
// unless one is given; nothing given twice.
QString previewEngineSwitches(const QString &given, bool runsAsRoot);

// The switches that keep what a page sees in the preview, added to the
// given ones when the engine starts (the switches the user gave that would
// undo them are taken out): no WebRTC over UDP, no WebTransport, and every
// connection of the engine, WebRTC's over TCP included, through the gate
// listening on this port of 127.0.0.1, loopback addresses too.
QString previewNetworkSwitches(const QString &given, quint16 gatePort);

// Starts the engine through `start` (which makes its first object) with
// the switches of previewNetworkSwitches for the gate at this port, then
// gives the environment back as the user had it, so that the programs the
// editor starts get none of the preview's switches.
void startPreviewEngine(quint16 gatePort, const std::function<void()> &start);

// The engine's way to the network: a SOCKS 5 proxy of the editor's own on
// 127.0.0.1 that opens a connection only where `mayConnect` says (the
// servers of the virtual directories being previewed) and refuses every
// other, whatever in the engine asks for it.
class PreviewGate : public QObject {
    Q_OBJECT
public:
    using Judge = std::function<bool(const QString &host, quint16 port)>;
    explicit PreviewGate(Judge mayConnect, QObject *parent = nullptr);
    ~PreviewGate() override;

    bool listen();
    quint16 port() const;

signals:
    // A connection refused, as "host:port".
    void refused(const QString &destination);

private:
    void accept();
    QTcpServer *const m_server;
    Judge m_mayConnect;
};

// The user whose process holds the far end of a connection to this process
// over IPv4 loopback, as the kernel's table of TCP sockets tells; -1 when it
// cannot tell.
long loopbackPeerUser(const QTcpSocket &socket);

// What would keep the engine from starting, in a sentence for the user; an
// empty string when nothing does. The engine ends the whole process when it
// cannot start, so a preview asks this first.
QString previewEngineProblem();

// The facts previewEngineProblem() judges, and the judgement itself.
struct PreviewEngineFacts {
    bool helperFound = true;        // the engine's helper program is there
    QString helperPath;             // where it was looked for first
    bool runsAsRoot = false;
    bool sandboxSwitchedOff = false; // the no-sandbox switch or its variable is in force
    bool userNamespaces = true;     // the kernel lets this user make a namespace
};
QString previewEngineProblem(const PreviewEngineFacts &facts);
