/*
 * Drives the editor as a separate process and reads back what it shows. A JSON description is
 * wrapped in Screen and Shown values, whose finders scan the widget list in the order it is
 * stored. RemoteEditor starts the program with a describe-widgets path. To get a new description
 * it creates a ".request" file next to that path and waits for the file to disappear. Input goes
 * through xdotool, and each input is followed by a short sleep so the program can react before the
 * next describe. Screenshots come from ffmpeg grabbing the X display, and two image helpers
 * measure them.
 */
#include "tests/app/shell/RemoteEditor.h"

#include <algorithm>
#include <cmath>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QThread>

namespace kavren::testing {

namespace {

// The program's path is fixed at build time through a macro.
constexpr const char* kAppPath = KAVREN_APP_PATH;

// Removes mnemonic ampersands and drops everything from the first tab onward, so "&Open\tCtrl+O"
// compares as "Open"; a doubled "&&" loses both characters.
QString plain(QString text) {
    text.remove(QLatin1Char('&'));
    return text.section(QLatin1Char('\t'), 0, 0);
}

// A fixed, blocking sleep that gives the program time to handle input before anything is read
// back.
void settle(int ms = 150) { QThread::msleep(ulong(ms)); }

}  // namespace

// Missing keys read as 0, so a widget without geometry gives an empty rectangle at the origin.
QRect Shown::rect() const {
    return QRect(json.value(QStringLiteral("x")).toInt(), json.value(QStringLiteral("y")).toInt(),
                 json.value(QStringLiteral("w")).toInt(), json.value(QStringLiteral("h")).toInt());
}

std::vector<Shown> Screen::windows() const {
    std::vector<Shown> out;
    // A missing or non-array "windows" key yields an empty vector, and the vector is rebuilt on
    // every call.
    for (const QJsonValue& v : json.value(QStringLiteral("windows")).toArray()) out.push_back({v.toObject()});
    return out;
}

std::vector<Shown> Screen::widgets() const {
    std::vector<Shown> out;
    for (const QJsonValue& v : json.value(QStringLiteral("widgets")).toArray()) out.push_back({v.toObject()});
    return out;
}

// Returns the first match in description order, so when several widgets match, the one listed
// earliest wins.
std::optional<Shown> Screen::find(const std::function<bool(const Shown&)>& match) const {
    for (const Shown& w : widgets())
        if (match(w)) return w;
    return std::nullopt;
}

std::optional<Shown> Screen::named(const QString& name) const {
    return find([&](const Shown& w) { return w.name() == name; });
}

std::optional<Shown> Screen::withText(const QString& cls, const QString& text, const QString& window) const {
    return find([&](const Shown& w) {
        return w.cls() == cls && plain(w.text()) == text && (window.isEmpty() || w.window() == window);
    });
}

// Candidates must share the label's window, start at or after its right edge, and have a vertical
// centre within 8 px of the label's; the nearest left edge wins. Example: a label at x 10, width
// 100 has right() 109, so a field at left 120 with centre y 205 against 200 qualifies, and it
// beats one at left 300.
std::optional<Shown> Screen::rightOf(const Shown& label, const QString& cls) const {
    const QRect l = label.rect();
    std::optional<Shown> best;
    for (const Shown& w : widgets()) {
        const QRect r = w.rect();
        if (w.cls() != cls || w.window() != label.window() || r.left() < l.right() ||
            std::abs(r.center().y() - l.center().y()) > 8)
            continue;
        if (!best || r.left() < best->rect().left()) best = w;
    }
    return best;
}

// Matches a substring of the raw text, not the plain() form, so ampersands and shortcut suffixes
// still count.
bool Screen::showsText(const QString& part) const {
    return find([&](const Shown& w) { return w.text().contains(part); }).has_value();
}

RemoteEditor::RemoteEditor(QString folder, QString shots) : folder_(std::move(folder)), shots_(std::move(shots)) {
    QDir().mkpath(shots_);
    // The program's stdout and stderr go straight to the test's own.
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
}

RemoteEditor::~RemoteEditor() {
    if (running()) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

bool RemoteEditor::start(const QStringList& arguments, const QString& workingFolder) {
    // Deleting the old description keeps a file left over from an earlier run from being read as
    // current.
    QFile::remove(folder_ + QStringLiteral("/describe.json"));
    // The describe flag always comes first, followed by the caller's arguments.
    QStringList all{QStringLiteral("--describe-widgets=") + folder_ + QStringLiteral("/describe.json")};
    all << arguments;
    process_.setWorkingDirectory(workingFolder);
    process_.start(QString::fromUtf8(kAppPath), all);
    // Waits only for the process to start, up to 10 s, and not for any window to appear.
    return process_.waitForStarted(10000);
}

// Returns true only when the program exits within `ms` on its own; otherwise it is killed and the
// result is false.
bool RemoteEditor::waitForExit(int ms) {
    if (process_.waitForFinished(ms)) return true;
    process_.kill();
    process_.waitForFinished(5000);
    return false;
}

// Polls every 20 ms, for up to 15 s and only while the process runs, treating the request file's
// disappearance as the sign that the description is ready. Every failure returns a default Screen,
// whose widget and window lists are empty.
Screen RemoteEditor::describe() {
    const QString file = folder_ + QStringLiteral("/describe.json");
    const QString request = file + QStringLiteral(".request");
    {
        QFile touch(request);
        if (!touch.open(QIODevice::WriteOnly)) return {};
    }
    const QDeadlineTimer deadline(15000);
    while (QFile::exists(request) && !deadline.hasExpired() && running()) settle(20);
    // The request is still there after a timeout or after the process ended; removing it means the
    // next call starts with no pending request.
    if (QFile::exists(request)) {
        QFile::remove(request);
        return {};
    }
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return {};
    ++describeNumber_;
    // Invalid JSON parses to an empty object, which also gives an empty Screen.
    return {QJsonDocument::fromJson(in.readAll()).object()};
}

// Always describes at least once, even when `ms` is 0. The match is tested before the deadline, so
// a description taken just after expiry still counts. The result is nullopt once the process stops
// running.
std::optional<Screen> RemoteEditor::waitFor(const std::function<bool(const Screen&)>& match, int ms) {
    const QDeadlineTimer deadline(ms);
    while (running()) {
        Screen screen = describe();
        if (match(screen)) return screen;
        if (deadline.hasExpired()) return std::nullopt;
        settle(100);
    }
    return std::nullopt;
}

std::optional<Shown> RemoteEditor::waitForWidget(const std::function<bool(const Shown&)>& match, int ms) {
    // The match is run again on the returned screen to pick out the widget itself.
    const auto screen = waitFor([&](const Screen& s) { return s.find(match).has_value(); }, ms);
    return screen ? screen->find(match) : std::nullopt;
}

// The pointer moves first, and the 80 ms pause lets its position register before the press. Count
// 2 gives two presses 60 ms apart, which is a double click.
void RemoteEditor::click(QPoint at, int count) {
    run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    settle(80);
    run(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(count),
                                    QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("1")});
    settle();
}

void RemoteEditor::drag(QPoint from, QPoint to) {
    const auto move = [](QPoint p) {
        run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
        settle(40);
    };
    move(from);
    run(QStringLiteral("xdotool"), {QStringLiteral("mousedown"), QStringLiteral("1")});
    // Eight intermediate moves; the eighth is (to - from) * 8 / 8, which lands exactly on `to`
    // before the button is released.
    for (int i = 1; i <= 8; ++i) move(from + (to - from) * i / 8);
    run(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")});
    settle();
}

void RemoteEditor::key(const QString& chord) {
    // --clearmodifiers releases any held modifiers so only the chord's own are pressed.
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), chord});
    settle();
}

void RemoteEditor::type(const QString& text) {
    run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
    settle();
}

// The first entry is matched as a menu title and the rest as menu items, each after plain(), with
// up to 5 s per step. The first missing entry returns false; an empty path returns true without
// clicking.
bool RemoteEditor::menu(const QStringList& path) {
    for (qsizetype i = 0; i < path.size(); ++i) {
        const QString kind = i == 0 ? QStringLiteral("menuTitle") : QStringLiteral("menuItem");
        const auto item =
            waitForWidget([&](const Shown& w) { return w.cls() == kind && plain(w.text()) == path[i]; }, 5000);
        if (!item) return false;
        click(item->centre());
    }
    return true;
}

bool RemoteEditor::bringForward(const QString& key, const QString& title) {
    // A tab click brings its panel forward; the Window menu's item would close a panel already in front.
    if (const auto tab = describe().named(QStringLiteral("tab-") + key)) {
        click(tab->centre());
        return true;
    }
    return menu({QStringLiteral("Window"), title});
}

// Up to 40 rounds of three wheel clicks. It scrolls up only when the target lies above the area;
// when the target is not described at all it scrolls down. A missing area gives nullopt at once.
std::optional<Shown> RemoteEditor::scrollTo(const QString& area, const std::function<bool(const Shown&)>& match) {
    for (int turn = 0; turn < 40; ++turn) {
        const Screen screen = describe();
        const auto box = screen.named(area);
        const auto found = screen.find(match);
        if (!box) return std::nullopt;
        if (found && box->rect().contains(found->rect())) return found;
        // Buttons 4 and 5 are the wheel's up and down.
        const bool up = found && found->rect().top() < box->rect().top();
        run(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QString::number(box->centre().x()), QString::number(box->centre().y())});
        run(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("3"),
                                        up ? QStringLiteral("4") : QStringLiteral("5")});
        settle();
    }
    return std::nullopt;
}

void RemoteEditor::fill(const Shown& field, const QString& text, bool enter) {
    click(field.centre());
    // Selecting everything first makes the typed text replace what the field held.
    key(QStringLiteral("ctrl+a"));
    type(text);
    if (enter) key(QStringLiteral("Return"));
}

// Clicks the picker, then the row whose plain text is `item`. Success means a widget with the
// picker's rectangle and class then shows exactly `item`.
bool RemoteEditor::choose(const Shown& picker, const QString& item) {
    click(picker.centre());
    const auto row = waitForWidget(
        [&](const Shown& w) { return w.cls() == QStringLiteral("itemRow") && plain(w.text()) == item; }, 5000);
    if (!row) return false;
    click(row->centre());
    return waitFor(
               [&](const Screen& s) {
                   const auto now =
                       s.find([&](const Shown& w) { return w.rect() == picker.rect() && w.cls() == picker.cls(); });
                   return now && now->text() == item;
               },
               5000)
        .has_value();
}

bool RemoteEditor::chooseFile(const QString& path) {
    const auto name = waitForWidget([](const Shown& w) { return w.name() == QStringLiteral("fileNameEdit"); });
    if (!name) return false;
    fill(*name, path, true);
    // Success is the name field vanishing from the description, meaning the panel closed.
    return waitFor([](const Screen& s) { return !s.named(QStringLiteral("fileNameEdit")); }, 10000).has_value();
}

QImage RemoteEditor::shot(const QString& name) {
    // Two-digit, zero-padded numbering: the third shot named "x" becomes "03-x.png". The counter
    // advances even when the grab fails.
    const QString file = shots_ + QStringLiteral("/%1-%2.png").arg(++shotNumber_, 2, 10, QLatin1Char('0')).arg(name);
    // With the old file gone, a failed grab gives a null image rather than a stale one.
    QFile::remove(file);
    run(QStringLiteral("ffmpeg"),
        {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
         QStringLiteral("x11grab"), QStringLiteral("-video_size"), QStringLiteral("1920x1080"), QStringLiteral("-i"),
         qEnvironmentVariable("DISPLAY"), QStringLiteral("-frames:v"), QStringLiteral("1"), file});
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

bool RemoteEditor::run(const QString& program, const QStringList& arguments, QByteArray* output, int ms) {
    QProcess p;
    // Stdout is captured only when `output` is given; otherwise only stderr is forwarded.
    p.setProcessChannelMode(output ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
    p.start(program, arguments);
    if (!p.waitForStarted(10000)) return false;
    if (!p.waitForFinished(ms)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    if (output) *output = p.readAllStandardOutput();
    // True only for a normal exit with code 0; a timeout kills the child and returns false.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

std::vector<int> diamondCentres(const QImage& screen, int y, int from, int to) {
    std::vector<int> centres;
    int run = 0;
    // One step past `to` reads black as a sentinel, so a run that ends at `to` is still closed and
    // counted.
    for (int x = from; x <= to + 1; ++x) {
        const QRgb c = x <= to ? screen.pixel(x, y) : 0;
        // The channel spread is near 0 for greys and whites, so only strongly coloured pixels
        // count.
        const int spread = std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)});
        if (x <= to && spread > 80) {
            ++run;
            continue;
        }
        // A run of 5 or more pixels records its midpoint. Example: x 100–106 is a 7-pixel run
        // closed at x 107, giving 107 - 1 - 3 = 103.
        if (run >= 5) centres.push_back(x - 1 - run / 2);
        run = 0;
    }
    return centres;
}

double meanDifference(const QImage& a, const QImage& b) {
    // Mismatched sizes or a null image give 255, the largest possible value.
    if (a.size() != b.size() || a.isNull()) return 255;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            sum += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col])) +
                   std::abs(qBlue(p[col]) - qBlue(q[col]));
    }
    // Divides by three channels times the pixel count. Example: 2×1 images differing only by 30 in
    // one pixel's red give 30 / 6 = 5.
    return sum / (3.0 * x.width() * x.height());
}

}  // namespace kavren::testing
