// The peer of folian-bench-html-writer: Qt's QTextDocument writing a page it has read back as HTML, the
// fastest of five runs, as a "write_ms" line. bench/compare-with-qt --writer compiles it (g++ -std=c++20
// -O2 -fPIC, pkg-config Qt6Widgets) and runs it with QT_QPA_PLATFORM=offscreen.
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    QFile file(argc == 2 ? argv[1] : "");
    if (!file.open(QIODevice::ReadOnly)) {
        std::fputs("usage: qt-html-writer-peer FILE.html\n", stderr);
        return 2;
    }
    QTextDocument document;
    document.setHtml(QString::fromUtf8(file.readAll()));
    double best = 1e300;
    qsizetype written = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        // The page as bytes, as the other side writes them into a stream.
        const QByteArray page = document.toHtml().toUtf8();
        best = std::min(best, static_cast<double>(timer.nsecsElapsed()) / 1e6);
        written = page.size();
    }
    if (written == 0)
        return 1;
    std::printf("write_ms %.2f\n", best);
}
