#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

namespace kavren::testing {

// One widget (or menu item, tab, list row) as the running program describes it: its class, object
// name, text and screen rectangle.
struct Shown {
    QJsonObject json;

    QString cls() const { return json.value(QStringLiteral("class")).toString(); }
    QString name() const { return json.value(QStringLiteral("name")).toString(); }
    QString text() const { return json.value(QStringLiteral("text")).toString(); }
    QString tip() const { return json.value(QStringLiteral("tip")).toString(); }
    QString window() const { return json.value(QStringLiteral("window")).toString(); }
    QString field(const char* key) const { return json.value(QLatin1String(key)).toString(); }
    QRect rect() const;
    QPoint centre() const { return rect().center(); }
};

// What the screen showed at one moment: its windows and the widgets in them.
struct Screen {
    QJsonObject json;

    std::vector<Shown> windows() const;
    std::vector<Shown> widgets() const;
    std::optional<Shown> find(const std::function<bool(const Shown&)>& match) const;
    std::optional<Shown> named(const QString& name) const;
    // The first widget of class `cls` showing `text`, in the window titled `window` when one is given.
    std::optional<Shown> withText(const QString& cls, const QString& text, const QString& window = {}) const;
    // The widget of class `cls` on the same line as `label` (a row title), right of it, in its window.
    std::optional<Shown> rightOf(const Shown& label, const QString& cls) const;
    bool showsText(const QString& part) const;
};

// The real program in its own process, driven from outside as a person would: X key presses and
// clicks through xdotool, the screen read through its `--describe-widgets` file and grabbed with
// ffmpeg. Nothing calls into the process.
class RemoteEditor {
public:
    // `folder` holds the description files; `shots` the screenshots.
    RemoteEditor(QString folder, QString shots);
    ~RemoteEditor();

    // Starts the program in `workingFolder`, or in the test's own working directory given none.
    bool start(const QStringList& arguments = {}, const QString& workingFolder = {});
    // Waits for the process to end by itself; kills it after `ms`.
    bool waitForExit(int ms);
    bool running() const { return process_.state() != QProcess::NotRunning; }

    Screen describe();
    // Describes the screen until `match` holds or `ms` pass; the last description either way.
    std::optional<Screen> waitFor(const std::function<bool(const Screen&)>& match, int ms = 10000);
    std::optional<Shown> waitForWidget(const std::function<bool(const Shown&)>& match, int ms = 10000);

    void click(QPoint at, int count = 1);
    void drag(QPoint from, QPoint to);
    void key(const QString& chord);
    void type(const QString& text);
    // Clicks a menu-bar title and then each item of `path` in turn.
    bool menu(const QStringList& path);
    // Brings the panel forward by its tab (`key` as the workspace stores it), or through the
    // Window menu's item `title` when no tab shows it.
    bool bringForward(const QString& key, const QString& title);
    // Wheel-scrolls the widget named `area` until a widget matching `match` lies wholly inside it.
    std::optional<Shown> scrollTo(const QString& area, const std::function<bool(const Shown&)>& match);
    // Clicks the field, selects what it holds and types `text` (then Return when `enter`).
    void fill(const Shown& field, const QString& text, bool enter);
    // Opens the picker and picks `item` by typing its text, as a person does in a long list.
    bool choose(const Shown& picker, const QString& item);
    // In an open file panel: types the path into its name field and accepts.
    bool chooseFile(const QString& path);

    // Grabs the whole X screen into <shots>/<NN>-<name>.png and returns it.
    QImage shot(const QString& name);

    static bool run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr, int ms = 60000);

private:
    QProcess process_;
    QString folder_;
    QString shots_;
    int shotNumber_ = 0;
    int describeNumber_ = 0;
};

// The centres of the keyframe diamonds a screenshot shows along the row y from x = from to x = to:
// runs of strongly coloured pixels, wider than the playhead's line.
std::vector<int> diamondCentres(const QImage& screen, int y, int from, int to);

// The mean absolute difference of two same-sized images over their RGB channels, in 0…255.
double meanDifference(const QImage& a, const QImage& b);

}  // namespace kavren::testing
