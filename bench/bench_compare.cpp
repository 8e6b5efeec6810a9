// Runs two benchmark commands in turn, A B A B …, so that both meet the same
// state of the machine, and prints every run and the medians of the figures
// they report ("key=number" on their last line) with the ratio A/B. A first
// pair is not counted: it fills the caches both find at a normal start
// (shaders, the browser's own).
//   bench_compare PAIRS "COMMAND A" "COMMAND B"
#include <QCoreApplication>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>

namespace {

using Figures = QMap<QString, double>;

bool runOnce(const QString &command, Figures *figures)
{
    QStringList words = QProcess::splitCommand(command);
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(words.takeFirst(), words);
    if (!process.waitForFinished(180000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        std::printf("  %s: failed (exit code %d)\n", qPrintable(command), process.exitCode());
        return false;
    }
    const QList<QByteArray> lines = process.readAllStandardOutput().trimmed().split('\n');
    const QString last = QString::fromUtf8(lines.last());
    std::printf("  %s\n", qPrintable(last));
    std::fflush(stdout);
    static const QRegularExpression pair(QStringLiteral("(\\w+)=([-0-9.]+)"));
    for (auto it = pair.globalMatch(last); it.hasNext();) {
        const auto match = it.next();
        figures->insert(match.captured(1), match.captured(2).toDouble());
    }
    return true;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_compare PAIRS \"COMMAND A\" \"COMMAND B\"\n");
        return 2;
    }
    const int pairs = std::max(1, QByteArray(argv[1]).toInt());
    const QString commands[2] = {QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])};
    QMap<QString, QList<double>> series[2];
    for (int pair = 0; pair <= pairs; ++pair) {
        if (pair == 0)
            std::printf("warm-up pair, not counted\n");
        else
            std::printf("pair %d of %d\n", pair, pairs);
        for (int side = 0; side < 2; ++side) {
            Figures figures;
            if (!runOnce(commands[side], &figures) || pair == 0)
                continue; // a failure is said above; the medians are over the runs that finished
            for (auto it = figures.cbegin(); it != figures.cend(); ++it)
                series[side][it.key()].append(it.value());
        }
    }
    std::printf("medians: A = %s, B = %s\n", argv[2], argv[3]);
    std::printf("  %-20s %10s %10s %7s %s\n", "figure", "A", "B", "A/B", "runs A/B");
    const QStringList keys = series[0].keys();
    for (const QString &key : keys) {
        if (!series[1].contains(key))
            continue;
        const double a = median(series[0][key]);
        const double b = median(series[1][key]);
        std::printf("  %-20s %10.1f %10.1f %7.2f %lld/%lld\n", qPrintable(key), a, b, b != 0 ? a / b : 0.0,
                    series[0][key].size(), series[1][key].size());
    }
    return 0;
}
