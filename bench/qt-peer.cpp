// The peer of folian-bench: the same figures, taken in the same way, of Qt's QTextEdit on an HTML document.
// bench/compare-with-qt compiles it (g++ -std=c++20 -O2 -fPIC, pkg-config Qt6Widgets) and runs it with
// QT_QPA_PLATFORM=offscreen.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextEdit>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

template <class Work> double Milliseconds(Work&& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Gives work the run's index so that each run can take a different step. With an even count the
// upper of the two middle times is returned: index 25 of 50. There must be at least one run, or
// there is no element to read.
template <class Work> double MedianMilliseconds(int runs, Work&& work)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run)
        times.push_back(Milliseconds([&] { work(run); }));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // Without exactly one argument the name is empty, so the open below fails and the usage is
    // printed.
    QFile file(argc == 2 ? argv[1] : "");
    if (!file.open(QIODevice::ReadOnly)) {
        std::fputs("usage: qt-peer FILE.html\n", stderr);
        return 2;
    }

    QTextEdit editor;
    editor.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor.resize(800, 600);
    editor.show();
    QApplication::processEvents();

    // The layout is made lazily; asking for the document's size finishes it.
    const auto layOut = [&] { editor.document()->documentLayout()->documentSize(); };
    // repaint paints before it returns, whereas update would leave the painting to the event loop,
    // outside the timing.
    const auto paint = [&] { editor.viewport()->repaint(); };

    std::printf("open_ms %.2f\n", Milliseconds([&] {
        editor.setHtml(QString::fromUtf8(file.readAll()));
        layOut();
        paint();
    }));
    std::printf("reflow_ms %.2f\n", MedianMilliseconds(3, [&](int run) {
        // The widths are 760, 720 and 680, so each run has to break the lines anew.
        editor.resize(760 - 40 * run, 600);
        layOut();
        paint();
    }));
    QApplication::processEvents();
    QScrollBar& bar = *editor.verticalScrollBar();
    std::printf("scroll_ms %.3f\n", MedianMilliseconds(50, [&](int run) {
        // Whole steps from the top: a maximum of 1,030 gives 20 a run, ending at 980.
        bar.setValue(bar.maximum() / 50 * run);
        paint();
    }));

    QTextCursor middle(editor.document());
    middle.setPosition(editor.document()->characterCount() / 2);
    editor.setTextCursor(middle);
    std::printf("key_ms %.3f\n", MedianMilliseconds(60, [&](int run) {
        const bool space = run % 6 == 5;
        QKeyEvent key(QEvent::KeyPress, space ? Qt::Key_Space : Qt::Key_A, Qt::NoModifier, space ? " " : "a");
        QApplication::sendEvent(&editor, &key);
        layOut();
        paint();
    }));

    rusage usage{};
    // The peak is that of the whole process so far, so it is read last; Linux gives it in KiB,
    // hence the division.
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak_mb %.1f\n", static_cast<double>(usage.ru_maxrss) / 1024);
}
