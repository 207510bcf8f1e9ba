// The set-up script and the build it asks for: "run" builds the three
// programs and their data and nothing else, "test" builds everything and
// runs the suite. The script runs against stand-ins for cmake, ctest and
// the package query, which write down how they were called.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString sourceDir()
{
    return qEnvironmentVariable("TAGLOOM_TEST_SOURCE_DIR");
}

bool writeScript(const QString &path, const QByteArray &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return false;
    file.close();
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QJsonObject readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

class TestSetup : public QObject {
    Q_OBJECT

    // Runs a copy of setup.sh in its own folder, with the stand-ins first
    // on the PATH; the calls they saw, one per line.
    QStringList runSetup(const QString &mode)
    {
        QTemporaryDir dir;
        const QString stubs = dir.filePath("stubs");
        const QString log = dir.filePath("calls.log");
        QDir().mkpath(stubs);
        QDir().mkpath(dir.filePath("build/bin"));
        QFile::copy(sourceDir() + "/setup.sh", dir.filePath("setup.sh"));
        QFile(dir.filePath("build/CMakeCache.txt")).open(QIODevice::WriteOnly);
        const QByteArray record = "#!/bin/sh\necho \"$(basename \"$0\") $*\" >> \"$SETUP_CALLS\"\n";
        bool written = writeScript(stubs + "/cmake", record) && writeScript(stubs + "/ctest", record)
                       && writeScript(dir.filePath("build/bin/tagloom"), record)
                       && writeScript(stubs + "/dpkg-query",
                                      record + "printf 'install ok installed'\n");
        if (!written)
            return {"cannot write the stand-ins"};
        QProcess setup;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", stubs + ":" + env.value("PATH"));
        env.insert("SETUP_CALLS", log);
        setup.setProcessEnvironment(env);
        setup.start("bash", {dir.filePath("setup.sh"), mode});
        if (!setup.waitForFinished(-1) || setup.exitStatus() != QProcess::NormalExit || setup.exitCode() != 0)
            return {"setup.sh failed: " + QString::fromLocal8Bit(setup.readAllStandardError())};
        QFile calls(log);
        if (!calls.open(QIODevice::ReadOnly))
            return {"no calls"};
        return QString::fromLocal8Bit(calls.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private slots:
    // What each mode builds and then does; both make sure the picture
    // formats the Image Assistant offers can be read.
    void modes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("build");  // the job count stands for "N"
        QTest::addColumn<QString>("then");
        QTest::newRow("run") << "run" << "cmake --build build --target programs -j N" << "tagloom";
        QTest::newRow("test") << "test" << "cmake --build build -j N"
                              << "ctest --test-dir build --output-on-failure -j N";
    }
    void modes()
    {
        QFETCH(QString, mode);
        QFETCH(QString, build);
        QFETCH(QString, then);
        const QStringList calls = runSetup(mode);
        QStringList packages;
        QStringList rest;
        for (const QString &call : calls) {
            if (call.startsWith("dpkg-query "))
                packages << call.section(' ', -1);
            else
                rest << call;
        }
        QVERIFY2(packages.contains("libqt6svg6"), qPrintable(calls.join('\n')));
        QVERIFY(packages.contains("qt6-image-formats-plugins"));
        QCOMPARE(packages.contains("xvfb"), mode == QLatin1String("test"));
        static const QRegularExpression jobs("-j [1-9][0-9]*$");
        for (QString &call : rest)
            call = call.trimmed().replace(jobs, "-j N");
        QCOMPARE(rest, QStringList({"cmake -S . -B build -DTAGLOOM_WITH_COMPANIONS=ON", build, then}));
    }

    // The target "run" builds pulls in the three programs and the data,
    // and no test or benchmark: read from CMake's own model of a fresh
    // configuration of the sources.
    void programsTargetHoldsOnlyThePrograms()
    {
        QTemporaryDir build;
        QDir().mkpath(build.filePath(".cmake/api/v1/query"));
        QFile(build.filePath(".cmake/api/v1/query/codemodel-v2")).open(QIODevice::WriteOnly);
        QProcess configure;
        configure.setProcessChannelMode(QProcess::MergedChannels);
        configure.start("cmake", {"-S", sourceDir(), "-B", build.path()});
        QVERIFY(configure.waitForFinished(-1));
        QVERIFY2(configure.exitCode() == 0, configure.readAll().constData());

        const QDir reply(build.filePath(".cmake/api/v1/reply"));
        const QStringList indexes = reply.entryList({"index-*.json"}, QDir::Files, QDir::Name);
        QVERIFY(!indexes.isEmpty());
        const QJsonObject index = readJson(reply.filePath(indexes.last()));
        const QString model = index["reply"].toObject()["codemodel-v2"].toObject()["jsonFile"].toString();
        const QJsonArray targets =
            readJson(reply.filePath(model))["configurations"].toArray().first().toObject()["targets"].toArray();
        QHash<QString, QString> nameOf;   // id -> name
        QHash<QString, QStringList> dependsOn;  // id -> ids
        QString programs;
        for (const QJsonValue &t : targets) {
            const QJsonObject target = t.toObject();
            const QString id = target["id"].toString();
            nameOf[id] = target["name"].toString();
            if (nameOf[id] == QLatin1String("programs"))
                programs = id;
            for (const QJsonValue &d : readJson(reply.filePath(target["jsonFile"].toString()))["dependencies"].toArray())
                dependsOn[id] << d.toObject()["id"].toString();
        }
        QVERIFY(!programs.isEmpty());
        QSet<QString> built;
        QStringList toVisit = dependsOn.value(programs);
        while (!toVisit.isEmpty()) {
            const QString id = toVisit.takeLast();
            if (built.contains(nameOf[id]))
                continue;
            built << nameOf[id];
            toVisit << dependsOn.value(id);
        }
        for (const char *needed : {"tagloom", "letterfold", "pathglass", "tagloom_data"})
            QVERIFY2(built.contains(needed), needed);
        for (const QString &name : std::as_const(built))
            QVERIFY2(!name.startsWith("test_") && !name.startsWith("bench_"), qPrintable(name));
    }
};

QTEST_GUILESS_MAIN(TestSetup)
#include "test_setup.moc"
