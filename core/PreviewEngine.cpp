#include "PreviewEngine.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char kSwitchesVariable[] = "QTWEBENGINE_CHROMIUM_FLAGS";
const QString kNoSandbox = QStringLiteral("--no-sandbox");
const QString kHelperName = QStringLiteral("QtWebEngineProcess");

// The switches as the user gave them, before the preview added its own:
// what the programs the editor starts get once the engine has started.
struct GivenSwitches {
    bool known = false;
    QByteArray value;
    bool set = false;
};
GivenSwitches &givenSwitches()
{
    static GivenSwitches given;
    return given;
}

void restoreSwitches(const GivenSwitches &given)
{
    if (given.set)
        qputenv(kSwitchesVariable, given.value);
    else
        qunsetenv(kSwitchesVariable);
}

bool runsAsRoot()
{
    return ::geteuid() == 0;
}

// As the engine reads them: the words between blanks.
QStringList switchesOf(const QString &given)
{
    return given.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool hasSwitch(const QStringList &switches, const QString &name)
{
    for (const QString &s : switches)
        if (s == name || s.startsWith(name + QLatin1Char('=')))
            return true;
    return false;
}

bool sandboxSwitchedOff()
{
    return hasSwitch(switchesOf(qEnvironmentVariable(kSwitchesVariable)), kNoSandbox)
           || qEnvironmentVariable("QTWEBENGINE_DISABLE_SANDBOX") == QLatin1String("1");
}

// The engine's sandbox needs a user namespace; where the kernel (or a
// container) refuses one, the engine ends the process at its start. A
// child tries, so that this process stays as it is.
bool userNamespacesWork()
{
    static const bool work = [] {
        const pid_t child = ::fork();
        if (child < 0)
            return true;  // Cannot tell: leave it to the engine.
        if (child == 0)
            ::_exit(::unshare(CLONE_NEWUSER) == 0 ? 0 : 1);
        int status = 0;
        while (::waitpid(child, &status, 0) < 0) {
        }
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }();
    return work;
}

// Where the engine looks for its helper program, in its order: only the
// variable's path when it is set.
QStringList helperCandidates()
{
    const QString fromEnvironment = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    if (!fromEnvironment.isEmpty())
        return {fromEnvironment};
    QStringList candidates{QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QLatin1Char('/') + kHelperName};
    if (QCoreApplication::instance())
        candidates << QCoreApplication::applicationDirPath() + QLatin1Char('/') + kHelperName;
    return candidates;
}

} // namespace

QString previewEngineSwitches(const QString &given, bool asRoot)
{
    const QStringList switches = switchesOf(given);
    QStringList added;
    if (asRoot && !hasSwitch(switches, kNoSandbox))
        added << kNoSandbox;
    // Its start-up and shutdown notes are no news to the user; a failure
    // of the preview is told in the editor's own window.
    if (!hasSwitch(switches, QStringLiteral("--log-level")) && !hasSwitch(switches, QStringLiteral("--enable-logging")))
        added << QStringLiteral("--log-level=3");
    // What the user gave stays as it was written.
    QString result = given;
    while (result.endsWith(QLatin1Char(' ')))
        result.chop(1);
    for (const QString &s : added)
        result += (result.isEmpty() ? QString() : QStringLiteral(" ")) + s;
    return result;
}

QString previewNetworkSwitches(const QString &given, quint16 gatePort)
{
    // The user's switches that would open another way out, or let WebRTC
    // use UDP, give way to these.
    static const QStringList overruled = {
        QStringLiteral("--proxy-server"),       QStringLiteral("--proxy-bypass-list"),
        QStringLiteral("--no-proxy-server"),    QStringLiteral("--proxy-pac-url"),
        QStringLiteral("--proxy-auto-detect"),  QStringLiteral("--winhttp-proxy-resolver"),
        QStringLiteral("--force-webrtc-ip-handling-policy")};
    const QString disableFeatures = QStringLiteral("--disable-blink-features");
    QStringList kept;
    QStringList disabled;
    for (const QString &s : switchesOf(given)) {
        if (s.startsWith(disableFeatures + QLatin1Char('='))) {
            disabled << s.mid(disableFeatures.size() + 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
            continue;
        }
        if (!overruled.contains(s.section(QLatin1Char('='), 0, 0)))
            kept << s;
    }
    // WebTransport sends over UDP, which no proxy carries.
    if (!disabled.contains(QStringLiteral("WebTransport")))
        disabled << QStringLiteral("WebTransport");
    kept << QStringLiteral("--force-webrtc-ip-handling-policy=disable_non_proxied_udp")
         << disableFeatures + QLatin1Char('=') + disabled.join(QLatin1Char(','))
         << QStringLiteral("--proxy-server=socks5://127.0.0.1:%1").arg(gatePort)
         // Without it the engine would reach 127.0.0.1 and the like directly.
         << QStringLiteral("--proxy-bypass-list=<-loopback>");
    return kept.join(QLatin1Char(' '));
}

void preparePreviewEngine()
{
    GivenSwitches &given = givenSwitches();
    if (!given.known) {
        given.known = true;
        given.set = qEnvironmentVariableIsSet(kSwitchesVariable);
        given.value = qgetenv(kSwitchesVariable);
    }
    qputenv(kSwitchesVariable, previewEngineSwitches(qEnvironmentVariable(kSwitchesVariable), runsAsRoot()).toLocal8Bit());
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The preview draws its pages through Qt Quick. With OpenGL there, the
    // first preview turns the main window into an OpenGL window, which the
    // toolkit can only do by destroying its native window and making a new
    // one: the window goes black, and the window manager places it anew.
    // Making it an OpenGL window from the start instead costs the start-up
    // the loading of the OpenGL driver, and every repaint of the editor a
    // composition through it. Drawn in software, the preview leaves the
    // main window as it is; the engine then draws its pages in software,
    // which a page preview does not notice.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    // The variable QT_LOGGING_RULES still wins over this.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
}

void startPreviewEngine(quint16 gatePort, const std::function<void()> &start)
{
    GivenSwitches before;
    before.set = qEnvironmentVariableIsSet(kSwitchesVariable);
    before.value = qgetenv(kSwitchesVariable);
    qputenv(kSwitchesVariable,
            previewNetworkSwitches(qEnvironmentVariable(kSwitchesVariable), gatePort).toLocal8Bit());
    start();
    // The engine has read its switches as it started.
    restoreSwitches(givenSwitches().known ? givenSwitches() : before);
}

QString previewEngineProblem(const PreviewEngineFacts &facts)
{
    if (!facts.helperFound)
        return QStringLiteral("The browser engine's helper program ") + facts.helperPath
               + QStringLiteral(" was not found.");
    if (!facts.runsAsRoot && !facts.sandboxSwitchedOff && !facts.userNamespaces)
        return QStringLiteral("The browser engine needs user namespaces for its sandbox, and this system does not "
                              "allow them.");
    return QString();
}

QString previewEngineProblem()
{
    PreviewEngineFacts facts;
    const QStringList candidates = helperCandidates();
    facts.helperPath = candidates.value(0);
    facts.helperFound = false;
    for (const QString &candidate : candidates) {
        const QFileInfo helper(candidate);
        if (helper.isFile() && helper.isExecutable()) {
            facts.helperFound = true;
            break;
        }
    }
    facts.runsAsRoot = runsAsRoot();
    facts.sandboxSwitchedOff = sandboxSwitchedOff();
    if (!facts.runsAsRoot && !facts.sandboxSwitchedOff)
        facts.userNamespaces = userNamespacesWork();
    return previewEngineProblem(facts);
}

namespace {

// One connection of the engine through the gate, as SOCKS 5 has it: a
// greeting, a request to connect, then the bytes both ways.
class GateTunnel : public QObject {
public:
    GateTunnel(QTcpSocket *engine, const PreviewGate::Judge &mayConnect, PreviewGate *gate)
        : QObject(gate), m_engine(engine), m_mayConnect(mayConnect), m_gate(gate)
    {
        engine->setParent(this);
        connect(engine, &QTcpSocket::readyRead, this, &GateTunnel::engineSent);
        connect(engine, &QTcpSocket::disconnected, this, &GateTunnel::close);
        connect(engine, &QTcpSocket::errorOccurred, this, &GateTunnel::close);
    }

private:
    enum class Stage { Greeting, Request, Connecting, Open, Closed };

    void engineSent()
    {
        m_pending += m_engine->readAll();
        if (m_stage == Stage::Greeting)
            greet();
        if (m_stage == Stage::Request)
            request();
        if (m_stage == Stage::Open && m_destination) {
            m_destination->write(m_pending);
            m_pending.clear();
        }
    }

    void greet()
    {
        if (m_pending.size() < 2)
            return;
        const int methods = quint8(m_pending.at(1));
        if (m_pending.size() < 2 + methods)
            return;
        const QByteArray offered = m_pending.mid(2, methods);
        const bool socks5 = m_pending.at(0) == 5;
        m_pending.remove(0, 2 + methods);
        // Only "no authentication": the gate serves this process alone.
        if (!socks5 || !offered.contains('\0')) {
            m_engine->write(QByteArray("\x05\xff", 2));
            close();
            return;
        }
        m_engine->write(QByteArray("\x05\x00", 2));
        m_stage = Stage::Request;
    }

    void request()
    {
        if (m_pending.size() < 5)
            return;
        const auto byte = [this](int i) { return quint8(m_pending.at(i)); };
        QString host;
        int length = 0;
        switch (byte(3)) {
        case 1:
            length = 4 + 4 + 2;
            if (m_pending.size() < length)
                return;
            host = QHostAddress(qFromBigEndian<quint32>(m_pending.constData() + 4)).toString();
            break;
        case 3:
            length = 5 + byte(4) + 2;
            if (m_pending.size() < length)
                return;
            host = QString::fromLatin1(m_pending.mid(5, byte(4)));
            break;
        case 4: {
            length = 4 + 16 + 2;
            if (m_pending.size() < length)
                return;
            host = QHostAddress(reinterpret_cast<const quint8 *>(m_pending.constData() + 4)).toString();
            break;
        }
        default:
            answer(8);  // address type not supported
            return;
        }
        const quint16 port = qFromBigEndian<quint16>(m_pending.constData() + length - 2);
        const bool connectCommand = byte(0) == 5 && byte(1) == 1;
        m_pending.remove(0, length);
        if (!connectCommand) {
            answer(7);  // command not supported
            return;
        }
        if (!m_mayConnect || !m_mayConnect(host, port)) {
            const QString destination = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QStringLiteral("]:")
                                                                        : host + QLatin1Char(':');
            emit m_gate->refused(destination + QString::number(port));
            answer(2);  // connection not allowed by ruleset
            return;
        }
        m_stage = Stage::Connecting;
        m_destination = new QTcpSocket(this);
        connect(m_destination, &QTcpSocket::connected, this, [this] {
            m_stage = Stage::Open;
            m_engine->write(QByteArray("\x05\x00\x00\x01\x00\x00\x00\x00\x00\x00", 10));
            if (!m_pending.isEmpty()) {
                m_destination->write(m_pending);
                m_pending.clear();
            }
        });
        connect(m_destination, &QTcpSocket::readyRead, this, [this] { m_engine->write(m_destination->readAll()); });
        connect(m_destination, &QTcpSocket::disconnected, this, &GateTunnel::close);
        connect(m_destination, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
            if (m_stage == Stage::Connecting)
                answer(5);  // connection refused
            else
                close();
        });
        m_destination->connectToHost(host, port);
    }

    // A refusal: the reply, then the end.
    void answer(quint8 reply)
    {
        QByteArray bytes("\x05\x00\x00\x01\x00\x00\x00\x00\x00\x00", 10);
        bytes[1] = char(reply);
        m_engine->write(bytes);
        close();
    }

    void close()
    {
        if (m_stage != Stage::Closed) {
            m_stage = Stage::Closed;
            // What one side sent before it went still reaches the other.
            if (m_destination && m_destination->bytesAvailable())
                m_engine->write(m_destination->readAll());
            m_engine->disconnectFromHost();
            if (m_destination)
                m_destination->disconnectFromHost();
        }
        // Gone once both have written what they hold.
        const auto done = [](const QTcpSocket *socket) {
            return !socket || socket->state() == QAbstractSocket::UnconnectedState;
        };
        if (done(m_engine) && done(m_destination))
            deleteLater();
    }

    QTcpSocket *const m_engine;
    QTcpSocket *m_destination = nullptr;
    PreviewGate::Judge m_mayConnect;
    PreviewGate *const m_gate;
    Stage m_stage = Stage::Greeting;
    QByteArray m_pending;
};

} // namespace

PreviewGate::PreviewGate(Judge mayConnect, QObject *parent)
    : QObject(parent), m_server(new QTcpServer(this)), m_mayConnect(std::move(mayConnect))
{
    connect(m_server, &QTcpServer::newConnection, this, &PreviewGate::accept);
}

PreviewGate::~PreviewGate() = default;

bool PreviewGate::listen()
{
    return m_server->isListening() || m_server->listen(QHostAddress::LocalHost);
}

quint16 PreviewGate::port() const
{
    return m_server->serverPort();
}

long loopbackPeerUser(const QTcpSocket &socket)
{
    bool ipv4 = false;
    const quint32 peer = socket.peerAddress().toIPv4Address(&ipv4);
    const quint32 near = socket.localAddress().toIPv4Address();
    if (!ipv4)
        return -1;
    // The table names an end as the address's four bytes read as one number
    // of this machine, then the port, both in hexadecimal; the far end's
    // own line has it as its local address.
    const auto end = [](quint32 address, quint16 port) {
        return QByteArray::number(qToBigEndian(address), 16).toUpper().rightJustified(8, '0') + ':'
               + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    };
    const QByteArray theirs = end(peer, socket.peerPort());
    const QByteArray ours = end(near, socket.localPort());
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return -1;
    table.readLine();
    while (!table.atEnd()) {
        const QList<QByteArray> fields = table.readLine().simplified().split(' ');
        if (fields.size() > 7 && fields.at(1) == theirs && fields.at(2) == ours) {
            bool number = false;
            const long user = fields.at(7).toLong(&number);
            return number ? user : -1;
        }
    }
    return -1;
}

void PreviewGate::accept()
{
    while (QTcpSocket *engine = m_server->nextPendingConnection()) {
        // Anyone on this machine may reach a loopback port: the gate serves
        // this user's processes (the engine's) alone.
        if (loopbackPeerUser(*engine) != long(::geteuid())) {
            engine->abort();
            engine->deleteLater();
            continue;
        }
        new GateTunnel(engine, m_mayConnect, this);
    }
}
