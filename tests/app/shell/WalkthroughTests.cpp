// The whole editor as a person meets it: the real program in its own process under X, driven by
// key presses and clicks from outside, with a screenshot after each step in
// <build>/screenshots/walkthrough for the developer to look at.

#include <algorithm>
#include <cstdio>
#include <functional>
#include <ostream>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "model/effects/EffectKind.h"
#include "model/project/ProjectFile.h"
#include "model/project/PropID.h"
#include "tests/app/shell/RemoteEditor.h"

// Failures print texts as text rather than as arrays of UTF-16 units.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace kavren::testing {
namespace walkthrough_tests {

const QString kComp = QStringLiteral("Walk Comp");
const QString kWords = QStringLiteral("Walkthrough");

bool isMainWindow(const Shown& w) {
    return w.field("title").startsWith(QStringLiteral("Kavren VFX")) && w.rect().width() > 1000;
}

std::optional<Shown> mainWindow(const Screen& s) {
    for (const Shown& w : s.windows())
        if (isMainWindow(w)) return w;
    return std::nullopt;
}

std::optional<Shown> projectRow(const Screen& s, const QString& name) {
    return s.find([&](const Shown& w) { return w.cls() == QStringLiteral("projectRow") && w.text() == name; });
}

class Walkthrough : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        editor_ = std::make_unique<RemoteEditor>(dir_.path(), QStringLiteral(KAVREN_SCREENSHOT_DIR "/walkthrough"));
        QDir(QStringLiteral(KAVREN_SCREENSHOT_DIR "/walkthrough")).removeRecursively();
        QDir().mkpath(QStringLiteral(KAVREN_SCREENSHOT_DIR "/walkthrough"));
    }

    QString file(const QString& name) const { return dir_.filePath(name); }

    // Waits until `name` is the main window's text somewhere (a label, a field, a row).
    std::optional<Screen> waitForText(const QString& text, int ms = 10000) {
        return editor_->waitFor([&](const Screen& s) { return s.showsText(text); }, ms);
    }

    QString statusText() {
        const auto status = editor_->describe().named(QStringLiteral("status"));
        return status ? status->text() : QString();
    }

    // The viewer's picture as the screen shows it.
    QImage viewerPixels(const QString& name) {
        QThread::msleep(700);  // the viewer's worker delivers its frame a few turns later
        const auto frame = editor_->describe().named(QStringLiteral("viewerFrame"));
        const QImage screen = editor_->shot(name);
        if (!frame) return {};
        return screen.copy(frame->rect());
    }

    // A click on the viewer's time readout, as a person clicks away from a field they typed in, so
    // the editor's keys reach the editor.
    void releaseFocus() {
        if (const auto readout = editor_->describe().named(QStringLiteral("readout")))
            editor_->click(readout->centre());
    }

    void goToFrame(int frame) {
        releaseFocus();
        editor_->key(QStringLiteral("Home"));
        if (frame > 0)
            RemoteEditor::run(QStringLiteral("xdotool"),
                              {QStringLiteral("key"), QStringLiteral("--repeat"), QString::number(frame),
                               QStringLiteral("--delay"), QStringLiteral("15"), QStringLiteral("Next")});
        // A loaded editor takes the typed keys in well after xdotool has sent them.
        const auto there = editor_->waitFor(
            [&](const Screen& s) {
                const auto shown = s.named(QStringLiteral("timecode"));
                return shown && shown->text() == timecodeAt(frame);
            },
            30000);
        EXPECT_TRUE(there) << "the playhead did not reach frame " << frame;
    }

    // The timecode of `frame` in the walkthrough's composition, at the new composition's 30 frames a
    // second.
    static QString timecodeAt(int frame) {
        const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
        return QStringLiteral("00:00:") + two(frame / 30) + QLatin1Char(':') + two(frame % 30);
    }

    void launch(bool expectSplashTexts);
    void launchWithSplash() { launch(true); }
    void newProjectAndComposition();
    void importFootage();
    void textLayerWithKeys();
    void timelineShowsTwoKeys();
    void blurOnText();
    void playbackAndPreview();
    void scrubRuler();
    void undoAndRedo();
    void renderMovie();
    void saveQuitAndReopen();
    void wrongInput();

    QTemporaryDir dir_;
    std::unique_ptr<RemoteEditor> editor_;
};

// 1. The splash with its status texts, then the main window at 1440×900 with the Default workspace.
void Walkthrough::launch(bool expectSplashTexts) {
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(editor_->start());
    QStringList statuses;
    bool splashShot = false;
    const auto shown = editor_->waitFor(
        [&](const Screen& s) {
            if (const auto splash = s.named(QStringLiteral("splash"))) {
                if (!splash->text().isEmpty() && !statuses.contains(splash->text())) statuses << splash->text();
                if (!splashShot) {
                    editor_->shot(QStringLiteral("splash"));
                    splashShot = true;
                }
            }
            return mainWindow(s).has_value() && !s.named(QStringLiteral("splash"));
        },
        30000);
    ASSERT_TRUE(shown) << "the main window never showed";
    const qint64 ms = clock.elapsed();
    std::printf("launch to main window: %lld ms\n", static_cast<long long>(ms));
    RecordProperty("launch_ms", int(ms));
    if (expectSplashTexts) {
        EXPECT_TRUE(splashShot) << "the splash was never seen";
        EXPECT_FALSE(statuses.isEmpty()) << "the splash showed no status text";
        std::printf("splash texts: %s\n", qPrintable(statuses.join(QStringLiteral(" | "))));
    }
    const Shown main = *mainWindow(*shown);
    EXPECT_EQ(main.rect().size(), QSize(1440, 900));
    editor_->shot(QStringLiteral("main-window"));
    // The Default workspace on a first launch: viewer, timeline, project panel and inspector in their
    // places. A later launch restores the workspace as it was left.
    if (!expectSplashTexts) return;
    for (const char* panel : {"viewerPanel", "timelinePanel", "tab-project", "tab-effects", "tab-effectControls"})
        EXPECT_TRUE(shown->named(QString::fromLatin1(panel))) << panel << " is not shown";
}

// 2. File ▸ New Project; Composition ▸ New Composition… (Ctrl+N) at a 1920×1080 preset.
void Walkthrough::newProjectAndComposition() {
    ASSERT_TRUE(editor_->menu({QStringLiteral("File"), QStringLiteral("New Project")}));
    editor_->key(QStringLiteral("ctrl+n"));
    const auto sheet = editor_->waitFor(
        [](const Screen& s) { return s.withText(QStringLiteral("QLabel"), QStringLiteral("Preset")).has_value(); });
    ASSERT_TRUE(sheet) << "Ctrl+N opened no composition sheet";
    editor_->shot(QStringLiteral("new-composition-sheet"));
    const auto presetLabel = sheet->withText(QStringLiteral("QLabel"), QStringLiteral("Preset"));
    const auto preset = sheet->rightOf(*presetLabel, QStringLiteral("QComboBox"));
    ASSERT_TRUE(preset);
    ASSERT_TRUE(editor_->choose(*preset, QStringLiteral("HD 1080 30"))) << "no HD 1080 30 preset to pick";

    const QString sheetWindow = presetLabel->window();
    Screen s = editor_->describe();
    const auto field = [&](const char* title) -> std::optional<Shown> {
        const auto label = s.withText(QStringLiteral("QLabel"), QString::fromUtf8(title), sheetWindow);
        return label ? s.rightOf(*label, QStringLiteral("QLineEdit")) : std::nullopt;
    };
    const auto name = field("Name");
    ASSERT_TRUE(name);
    editor_->fill(*name, kComp, false);
    // Three seconds keep the render short.
    s = editor_->describe();
    const auto duration = field("Duration");
    ASSERT_TRUE(duration);
    editor_->fill(*duration, QStringLiteral("3"), false);
    editor_->shot(QStringLiteral("new-composition-filled"));
    const auto ok = editor_->describe().withText(QStringLiteral("QPushButton"), QStringLiteral("OK"), sheetWindow);
    ASSERT_TRUE(ok);
    editor_->click(ok->centre());

    const auto made = editor_->waitFor([](const Screen& s) { return projectRow(s, kComp).has_value(); });
    ASSERT_TRUE(made) << "the composition is not in the project panel";
    EXPECT_EQ(projectRow(*made, kComp)->field("size"), QStringLiteral("1920×1080"));
    EXPECT_TRUE(mainWindow(*made)->field("title").contains(kComp));
    editor_->shot(QStringLiteral("composition-made"));
}

// 3. File ▸ Import Footage… (Ctrl+I): a still with alpha and a short H.264 movie; each lands in the
// project panel with its size, and in the composition as a layer.
void Walkthrough::importFootage() {
    QImage still(320, 200, QImage::Format_ARGB32);
    still.fill(Qt::transparent);
    {
        QPainter p(&still);
        p.setBrush(QColor(40, 200, 90, 200));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRect(20, 20, 280, 160));
    }
    ASSERT_TRUE(still.save(file(QStringLiteral("still.png"))));
    ASSERT_TRUE(RemoteEditor::run(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
         QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("testsrc2=size=640x360:rate=30"),
         QStringLiteral("-t"), QStringLiteral("2"), QStringLiteral("-c:v"), QStringLiteral("libx264"),
         QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), file(QStringLiteral("movie.mp4"))}));

    for (const auto& [name, base, size] :
         {std::tuple{QStringLiteral("still.png"), QStringLiteral("still"), QStringLiteral("320×200")},
          std::tuple{QStringLiteral("movie.mp4"), QStringLiteral("movie"), QStringLiteral("640×360")}}) {
        const QString item = base;  // clang 14 lambdas cannot capture a structured binding
        editor_->key(QStringLiteral("ctrl+i"));
        ASSERT_TRUE(editor_->chooseFile(file(name))) << "Ctrl+I showed no file panel for " << name.toStdString();
        const auto row = editor_->waitFor([&](const Screen& s) { return projectRow(s, item).has_value(); });
        ASSERT_TRUE(row) << name.toStdString() << " is not in the project panel";
        EXPECT_EQ(projectRow(*row, item)->field("size"), size);
    }
    editor_->shot(QStringLiteral("footage-imported"));
    // Import places each file in the composition; the Layer panel shows the newest one.
    ASSERT_TRUE(editor_->bringForward(QStringLiteral("inspector"), QStringLiteral("Layer")));
    EXPECT_TRUE(editor_->waitForWidget([](const Shown& w) {
        return w.cls() == QStringLiteral("QLineEdit") && w.text() == QStringLiteral("movie");
    })) << "the movie did not become the selected layer";
}

// 4. Layer ▸ New ▸ Text; words in the text section; position keys at 0 s and 2 s by the stopwatch
// and a changed value.
void Walkthrough::textLayerWithKeys() {
    ASSERT_TRUE(editor_->menu({QStringLiteral("Layer"), QStringLiteral("New"), QStringLiteral("Text")}));
    ASSERT_TRUE(
        editor_->waitForWidget([](const Shown& w) { return w.name() == QStringLiteral("panelBody-inspector"); }));
    const auto words = editor_->scrollTo(QStringLiteral("panelBody-inspector"), [](const Shown& w) {
        return w.cls() == QStringLiteral("QPlainTextEdit") && w.tip().startsWith(QStringLiteral("Text:"));
    });
    ASSERT_TRUE(words) << "the inspector shows no text section";
    editor_->fill(*words, kWords, false);
    ASSERT_TRUE(waitForText(kWords));

    goToFrame(0);
    const auto stopwatch = editor_->describe().named(QStringLiteral("stopwatch:positionX"));
    ASSERT_TRUE(stopwatch);
    editor_->click(stopwatch->centre());
    goToFrame(60);
    const auto x = editor_->describe().named(QStringLiteral("value:positionX"));
    ASSERT_TRUE(x);
    editor_->fill(*x, QStringLiteral("1300"), true);
    editor_->shot(QStringLiteral("text-keyed"));
    timelineShowsTwoKeys();
}

// The keys as a person checks them: the value at 0 s and at 2 s.
void Walkthrough::timelineShowsTwoKeys() {
    const auto valueAt = [&](int frame) {
        goToFrame(frame);
        const auto x = editor_->describe().named(QStringLiteral("value:positionX"));
        return x ? x->text() : QString();
    };
    const QString atStart = valueAt(0);
    const QString atTwo = valueAt(60);
    EXPECT_TRUE(atTwo.startsWith(QStringLiteral("1300")) || atTwo.startsWith(QStringLiteral("1,300")))
        << atTwo.toStdString();
    EXPECT_NE(atStart, atTwo);

    // The text layer, on top, twirled open in the timeline: its Position X lane shows two diamonds.
    const Screen s = editor_->describe();
    const auto column = s.named(QStringLiteral("timeColumn"));
    std::optional<Shown> top;
    for (const Shown& w : s.widgets())
        if (w.name() == QStringLiteral("layerRow") && (!top || w.rect().top() < top->rect().top())) top = w;
    ASSERT_TRUE(column && top) << "the timeline shows no layer rows";
    editor_->click({top->rect().left() + 8, top->centre().y()});
    const auto lane = editor_->waitForWidget([&](const Shown& w) {
        return w.cls() == QStringLiteral("QLabel") && w.text() == QStringLiteral("Position X") &&
               w.rect().right() < column->rect().left() && w.rect().top() > top->rect().top();
    });
    ASSERT_TRUE(lane) << "the twirled text layer shows no Position X row";
    goToFrame(30);  // the playhead between the keys
    const QImage screen = editor_->shot(QStringLiteral("timeline-two-keys"));
    // Along the lane's middle; the playhead's line is too thin to count.
    const int right =
        std::min(column->rect().right(), editor_->describe().named(QStringLiteral("timelinePanel"))->rect().right());
    const std::size_t diamonds = diamondCentres(screen, lane->centre().y(), column->rect().left(), right).size();
    EXPECT_EQ(diamonds, 2u) << "the Position X lane shows " << diamonds << " diamonds";
    editor_->click({top->rect().left() + 8, top->centre().y()});
}

// 5. Gaussian Blur from the effects browser onto the text layer; its radius typed in.
void Walkthrough::blurOnText() {
    ASSERT_TRUE(editor_->bringForward(QStringLiteral("effects"), QStringLiteral("Effects & Presets")));
    const auto search = editor_->waitForWidget([](const Shown& w) {
        return w.cls() == QStringLiteral("QLineEdit") && w.tip().startsWith(QStringLiteral("Search effects"));
    });
    ASSERT_TRUE(search) << "no effects search field";
    editor_->fill(*search, QStringLiteral("Gaussian"), false);
    const auto blur =
        editor_->waitForWidget([](const Shown& w) { return w.name() == QStringLiteral("Gaussian Blur"); });
    ASSERT_TRUE(blur);
    editor_->click(blur->centre());
    editor_->shot(QStringLiteral("blur-applied"));

    ASSERT_TRUE(editor_->bringForward(QStringLiteral("effectControls"), QStringLiteral("Effect Controls")));
    const auto radius = editor_->waitForWidget([](const Shown& w) {
        return w.name().startsWith(QStringLiteral("value:")) && w.name().endsWith(QStringLiteral(".radius"));
    });
    ASSERT_TRUE(radius) << "the effect controls show no Radius";
    editor_->fill(*radius, QStringLiteral("12"), true);
    const auto typed = editor_->waitForWidget([](const Shown& w) {
        return w.name().endsWith(QStringLiteral(".radius")) && w.text().startsWith(QStringLiteral("12"));
    });
    EXPECT_TRUE(typed) << "the radius did not take 12";
    editor_->shot(QStringLiteral("blur-radius"));
}

// 6. Space plays; 0 builds the RAM preview with "Caching preview" and its bar in the status bar.
void Walkthrough::playbackAndPreview() {
    goToFrame(0);
    const QString before = editor_->describe().named(QStringLiteral("timecode"))->text();
    editor_->key(QStringLiteral("space"));
    const auto moving = editor_->waitFor(
        [&](const Screen& s) {
            const auto r = s.named(QStringLiteral("timecode"));
            return r && r->text() != before;
        },
        8000);
    editor_->shot(QStringLiteral("playing"));
    editor_->key(QStringLiteral("space"));
    EXPECT_TRUE(moving) << "Space did not start playback (readout stayed " << before.toStdString() << ")";

    goToFrame(0);
    editor_->key(QStringLiteral("0"));
    const auto caching = editor_->waitFor(
        [](const Screen& s) {
            return s.withText(QStringLiteral("QLabel"), QStringLiteral("Caching preview")) &&
                   s.named(QStringLiteral("ramBar"));
        },
        8000);
    editor_->shot(QStringLiteral("caching-preview"));
    EXPECT_TRUE(caching) << "0 showed no \"Caching preview\" with its bar";
    // It plays once cached; Space stops it.
    editor_->waitFor([](const Screen& s) { return !s.named(QStringLiteral("ramBar")); }, 30000);
    editor_->key(QStringLiteral("space"));
    scrubRuler();
}

// Scrubbing as a person does it: a drag along the timeline's ruler, which the playhead follows.
void Walkthrough::scrubRuler() {
    goToFrame(0);
    const auto timecode = [&] {
        const auto shown = editor_->describe().named(QStringLiteral("timecode"));
        return shown ? shown->text() : QString();
    };
    const QString atStart = timecode();
    const auto column = editor_->describe().named(QStringLiteral("timeColumn"));
    ASSERT_TRUE(column) << "the timeline shows no time column";
    // The ruler runs along the column's top.
    const int y = column->rect().top() + 14;
    const int x = column->rect().left() + 4;
    editor_->drag({x, y}, {x + 100, y});
    const QString partWay = timecode();
    editor_->drag({x + 100, y}, {x + 200, y});
    const QString further = timecode();
    editor_->shot(QStringLiteral("scrubbed"));
    // Timecodes of one width compare as text in time order.
    EXPECT_GT(partWay, atStart);
    EXPECT_GT(further, partWay);
    std::printf("scrubbed from %s to %s and %s\n", qPrintable(atStart), qPrintable(partWay), qPrintable(further));
}

// 7. Ctrl+Z three times, Ctrl+Shift+Z twice: each redo shows again the picture it returns to.
void Walkthrough::undoAndRedo() {
    goToFrame(30);
    releaseFocus();
    std::vector<QImage> states{viewerPixels(QStringLiteral("undo-0"))};
    for (int i = 1; i <= 3; ++i) {
        editor_->key(QStringLiteral("ctrl+z"));
        states.push_back(viewerPixels(QStringLiteral("undo-%1").arg(i)));
    }
    const QImage redoOne = (editor_->key(QStringLiteral("ctrl+shift+z")), viewerPixels(QStringLiteral("redo-1")));
    const QImage redoTwo = (editor_->key(QStringLiteral("ctrl+shift+z")), viewerPixels(QStringLiteral("redo-2")));
    ASSERT_FALSE(states[0].isNull());
    EXPECT_GT(meanDifference(states[1], states[2]), 0.05) << "undoing the blur changed nothing on screen";
    EXPECT_LT(meanDifference(redoOne, states[2]), 0.5);
    EXPECT_LT(meanDifference(redoTwo, states[1]), 0.5);
    // The last redo brings back the typed radius.
    editor_->key(QStringLiteral("ctrl+shift+z"));
}

// 8. Composition ▸ Add to Render Queue… (Ctrl+M), H.264, Render: the status bar's meter moves and
// the movie has the composition's size, codec and frames; its frame at 1 s is the viewer's.
void Walkthrough::renderMovie() {
    const QString movie = file(QStringLiteral("render.mp4"));
    releaseFocus();
    editor_->key(QStringLiteral("ctrl+m"));
    ASSERT_TRUE(editor_->chooseFile(movie)) << "Ctrl+M asked for no movie file";
    ASSERT_TRUE(editor_->bringForward(QStringLiteral("renderQueue"), QStringLiteral("Render Queue")));
    const auto codec = editor_->waitForWidget([](const Shown& w) {
        return w.cls() == QStringLiteral("QComboBox") && w.tip().startsWith(QStringLiteral("Codec:"));
    });
    ASSERT_TRUE(codec) << "the render queue shows no codec picker";
    ASSERT_TRUE(editor_->choose(*codec, QStringLiteral("H.264"))) << "no H.264 to pick";
    editor_->shot(QStringLiteral("render-queue"));
    const auto render = editor_->describe().withText(QStringLiteral("QPushButton"), QStringLiteral("Render"));
    ASSERT_TRUE(render);
    editor_->click(render->centre());

    const auto meter =
        editor_->waitFor([](const Screen& s) { return s.named(QStringLiteral("exportBar")).has_value(); }, 20000);
    editor_->shot(QStringLiteral("rendering"));
    EXPECT_TRUE(meter) << "the status bar showed no render meter";
    const auto done = editor_->waitFor(
        [&](const Screen& s) { return !s.named(QStringLiteral("exportBar")) && QFile::exists(movie); }, 120000);
    ASSERT_TRUE(done) << "the render did not finish";
    editor_->shot(QStringLiteral("rendered"));

    QByteArray probe;
    ASSERT_TRUE(
        RemoteEditor::run(QStringLiteral("ffprobe"),
                          {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                           QStringLiteral("v:0"), QStringLiteral("-count_frames"), QStringLiteral("-show_entries"),
                           QStringLiteral("stream=codec_name,width,height,nb_read_frames"), QStringLiteral("-of"),
                           QStringLiteral("json"), movie},
                          &probe));
    const QJsonObject stream =
        QJsonDocument::fromJson(probe).object().value(QStringLiteral("streams")).toArray().at(0).toObject();
    EXPECT_EQ(stream.value(QStringLiteral("codec_name")).toString(), QStringLiteral("h264"));
    EXPECT_EQ(stream.value(QStringLiteral("width")).toInt(), 1920);
    EXPECT_EQ(stream.value(QStringLiteral("height")).toInt(), 1080);
    EXPECT_EQ(stream.value(QStringLiteral("nb_read_frames")).toString(), QStringLiteral("90"));

    // The frame at 1 s beside the viewer's, both at the viewer's size.
    ASSERT_TRUE(
        RemoteEditor::run(QStringLiteral("ffmpeg"),
                          {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                           QStringLiteral("-i"), movie, QStringLiteral("-vf"), QStringLiteral("select=eq(n\\,30)"),
                           QStringLiteral("-frames:v"), QStringLiteral("1"), file(QStringLiteral("frame30.png"))}));
    goToFrame(30);
    const QImage viewer = viewerPixels(QStringLiteral("viewer-at-1s"));
    QImage rendered(file(QStringLiteral("frame30.png")));
    ASSERT_FALSE(rendered.isNull());
    // The composition fits the viewer's frame, centred.
    const QSize fitted = QSize(1920, 1080).scaled(viewer.size(), Qt::KeepAspectRatio);
    const QRect inside(QPoint((viewer.width() - fitted.width()) / 2, (viewer.height() - fitted.height()) / 2), fitted);
    const QImage shown = viewer.copy(inside.adjusted(2, 2, -2, -2));
    const QImage expected = rendered.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .copy(QRect(QPoint(2, 2), fitted - QSize(4, 4)));
    const double difference = meanDifference(shown, expected);
    std::printf("rendered frame at 1 s against the viewer: mean difference %.2f/255\n", difference);
    RecordProperty("frame_difference_x100", int(difference * 100));
    EXPECT_LT(difference, 2.0);
}

// 9. File ▸ Save As… to a new path, quit, start again and open it: every layer, key and effect is
// back, and saved again it is the same project.
void Walkthrough::saveQuitAndReopen() {
    const QString saved = file(QStringLiteral("walk.kavrenvfx"));
    ASSERT_TRUE(editor_->menu({QStringLiteral("File"), QStringLiteral("Save As…")}));
    ASSERT_TRUE(editor_->chooseFile(saved));
    ASSERT_TRUE(waitForText(QStringLiteral("Saved walk"))) << "no \"Saved\" in the status bar";
    releaseFocus();
    editor_->key(QStringLiteral("ctrl+q"));
    ASSERT_TRUE(editor_->waitForExit(20000)) << "Ctrl+Q did not quit";

    launch(false);
    if (::testing::Test::HasFatalFailure()) return;
    editor_->key(QStringLiteral("ctrl+o"));
    ASSERT_TRUE(editor_->chooseFile(saved)) << "Ctrl+O showed no file panel";
    ASSERT_TRUE(editor_->bringForward(QStringLiteral("project"), QStringLiteral("Project")));
    const auto opened = editor_->waitFor([](const Screen& s) {
        return projectRow(s, kComp) && projectRow(s, QStringLiteral("movie")) && projectRow(s, QStringLiteral("still"));
    });
    ASSERT_TRUE(opened) << "the reopened project panel lacks an item";
    editor_->shot(QStringLiteral("reopened"));

    const QString again = file(QStringLiteral("again.kavrenvfx"));
    editor_->key(QStringLiteral("ctrl+shift+s"));
    ASSERT_TRUE(editor_->chooseFile(again));
    ASSERT_TRUE(waitForText(QStringLiteral("Saved again")));

    const Project first = ProjectFile::read(saved.toStdString());
    const Project second = ProjectFile::read(again.toStdString());
    EXPECT_TRUE(first.compositions == second.compositions) << "the reopened compositions differ from the saved";
    EXPECT_TRUE(first.footage == second.footage);
    // New Project starts from the demonstration project, so ours stands beside its composition.
    const auto ours =
        std::ranges::find_if(first.compositions, [](const Composition& c) { return c.name == kComp.toStdString(); });
    ASSERT_NE(ours, first.compositions.end());
    const Composition& comp = *ours;
    ASSERT_EQ(comp.layers.size(), 3u);  // text, movie, still
    const Layer& text = comp.layers[0];
    EXPECT_EQ(text.anim(PropID::positionX).keyframes.size(), 2u);
    ASSERT_EQ(text.effects.size(), 1u);
    EXPECT_EQ(text.effects[0].kind, EffectKind::gaussianBlur);
}

// 10. Wrong input: a cut project file, a text file named .png, a movie cut in half. Each says so in
// the window, and the open project stays as it was.
void Walkthrough::wrongInput() {
    QFile whole(file(QStringLiteral("walk.kavrenvfx")));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const auto writeFile = [&](const QString& name, const QByteArray& data) {
        QFile out(file(name));
        return out.open(QIODevice::WriteOnly) && out.write(data) == data.size();
    };
    ASSERT_TRUE(writeFile(QStringLiteral("cut.kavrenvfx"), bytes.left(bytes.size() / 2)));
    ASSERT_TRUE(writeFile(QStringLiteral("notes.png"), "These are notes, not a picture.\n"));
    QFile movie(file(QStringLiteral("movie.mp4")));
    ASSERT_TRUE(movie.open(QIODevice::ReadOnly));
    const QByteArray movieBytes = movie.readAll();
    ASSERT_TRUE(writeFile(QStringLiteral("half.mp4"), movieBytes.left(movieBytes.size() / 2)));
    const std::size_t rowsBefore = [&] {
        std::size_t n = 0;
        for (const Shown& w : editor_->describe().widgets()) n += w.cls() == QStringLiteral("projectRow");
        return n;
    }();

    editor_->key(QStringLiteral("ctrl+o"));
    ASSERT_TRUE(editor_->chooseFile(file(QStringLiteral("cut.kavrenvfx"))));
    const auto refused = waitForText(QStringLiteral("That file couldn’t be opened as a Kavren VFX project."));
    editor_->shot(QStringLiteral("cut-project-refused"));
    EXPECT_TRUE(refused) << "no message for a cut project file";
    editor_->key(QStringLiteral("Return"));

    const struct {
        QString name;
        QString message;
    } imports[] = {{QStringLiteral("notes.png"), QStringLiteral("Couldn’t read notes.png")},
                   {QStringLiteral("half.mp4"), QStringLiteral("half")}};
    for (const auto& [name, says] : imports) {
        const QString message = says;  // clang 14 lambdas cannot capture a structured binding
        editor_->key(QStringLiteral("ctrl+i"));
        ASSERT_TRUE(editor_->chooseFile(file(name)));
        const auto said = editor_->waitFor(
            [&](const Screen& s) {
                const auto status = s.named(QStringLiteral("status"));
                return status && status->text().contains(message);
            },
            10000);
        editor_->shot(QStringLiteral("import-") + name);
        EXPECT_TRUE(said) << "no message naming " << name.toStdString() << "; status: " << statusText().toStdString();
        std::printf("importing %s: %s\n", qPrintable(name), qPrintable(statusText()));
    }
    const Screen after = editor_->describe();
    std::size_t rowsAfter = 0;
    for (const Shown& w : after.widgets()) rowsAfter += w.cls() == QStringLiteral("projectRow");
    EXPECT_EQ(rowsAfter, rowsBefore) << "a refused file changed the project panel";
    EXPECT_TRUE(projectRow(after, kComp));
}

TEST_F(Walkthrough, aPersonMakesRendersSavesAndReopensAComposition) {
    const auto step = [&](const char* name, auto run) {
        SCOPED_TRACE(name);
        std::printf("step: %s\n", name);
        std::fflush(stdout);
        run();
        return !HasFatalFailure();
    };
    if (!step("launch", [this] { launchWithSplash(); })) return;
    if (!step("new project and composition", [this] { newProjectAndComposition(); })) return;
    if (!step("import footage", [this] { importFootage(); })) return;
    if (!step("text layer with keys", [this] { textLayerWithKeys(); })) return;
    if (!step("blur on the text", [this] { blurOnText(); })) return;
    if (!step("playback and RAM preview", [this] { playbackAndPreview(); })) return;
    if (!step("undo and redo", [this] { undoAndRedo(); })) return;
    if (!step("render a movie", [this] { renderMovie(); })) return;
    if (!step("save, quit and reopen", [this] { saveQuitAndReopen(); })) return;
    step("wrong input", [this] { wrongInput(); });
    editor_->key(QStringLiteral("ctrl+q"));
    editor_->waitForExit(10000);
}

// File panels as a person meets them: the editor started from a folder that is not home, with
// settings of its own. Each panel's folder is read from its "Look in" box; screenshots go to
// <build>/screenshots/file-panels.
class FilePanels : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        config_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir_.filePath(QStringLiteral("config")).toUtf8());
        const QString shots = QStringLiteral(KAVREN_SCREENSHOT_DIR "/file-panels");
        QDir(shots).removeRecursively();
        editor_ = std::make_unique<RemoteEditor>(dir_.path(), shots);
        for (const QString& folder : {startedFrom(), clips(), saves()}) QDir().mkpath(folder);
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", config_); }

    QString startedFrom() const { return dir_.filePath(QStringLiteral("started from")); }
    QString clips() const { return dir_.filePath(QStringLiteral("Clips")); }
    QString saves() const { return dir_.filePath(QStringLiteral("Saves")); }

    void launch() {
        ASSERT_TRUE(editor_->start({}, startedFrom()));
        ASSERT_TRUE(editor_->waitFor(
            [](const Screen& s) { return mainWindow(s).has_value() && !s.named(QStringLiteral("splash")); }, 30000))
            << "the main window never showed";
    }

    // Opens a panel by `open`, notes the folder it shows and its proposed name, grabs it and closes
    // it with Escape.
    struct Panel {
        QString folder;
        QString name;
    };
    Panel look(const QString& shot, const std::function<void()>& open) {
        open();
        const auto shown = editor_->waitFor(
            [](const Screen& s) {
                const auto box = s.named(QStringLiteral("lookInCombo"));
                return box && !box->text().isEmpty();
            },
            10000);
        if (!shown) return {};
        editor_->shot(shot);
        const auto name = shown->named(QStringLiteral("fileNameEdit"));
        Panel panel{QDir::cleanPath(shown->named(QStringLiteral("lookInCombo"))->text()),
                    name ? name->text() : QString()};
        editor_->key(QStringLiteral("Escape"));
        EXPECT_TRUE(editor_->waitFor([](const Screen& s) { return !s.named(QStringLiteral("lookInCombo")); }))
            << "Escape did not close the panel";
        return panel;
    }

    // Preferences ▸ Auto-Save with the folder field holding `folder`; the folder panel of its
    // Choose button.
    Panel autoSaveChooser(const QString& folder, const QString& shot) {
        const QString prefs = QStringLiteral("Preferences");
        editor_->key(QStringLiteral("ctrl+comma"));
        const auto pane = editor_->waitForWidget([](const Shown& w) {
            return w.cls() == QStringLiteral("itemRow") && w.text() == QStringLiteral("Auto-Save");
        });
        if (!pane) return {};
        editor_->click(pane->centre());
        const auto choose = editor_->waitForWidget([&](const Shown& w) {
            return w.window() == prefs && w.cls() == QStringLiteral("QPushButton") &&
                   w.text() == QStringLiteral("Choose");
        });
        if (!choose) return {};
        // The folder field is the one on the Choose button's line.
        const auto field = editor_->describe().find([&](const Shown& w) {
            return w.window() == prefs && w.cls() == QStringLiteral("QLineEdit") &&
                   std::abs(w.centre().y() - choose->centre().y()) < 8;
        });
        if (!field) return {};
        if (!folder.isEmpty()) editor_->fill(*field, folder, false);
        const Panel panel = look(shot, [&] { editor_->click(choose->centre()); });
        editor_->key(QStringLiteral("Return"));  // Done
        editor_->waitFor([&](const Screen& s) {
            for (const Shown& w : s.windows())
                if (w.field("title") == prefs) return false;
            return true;
        });
        return panel;
    }

    QTemporaryDir dir_;
    QByteArray config_;
    std::unique_ptr<RemoteEditor> editor_;
};

// Every panel opens in the folder of the last choice made in one of them, across a restart, else
// in the home folder; a folder panel in the folder its field names; none in the folder the editor
// was started from. The proposed names stay.
TEST_F(FilePanels, OpenWhereThePersonLastChoseNeverWhereTheEditorStarted) {
    const QString home = QDir::cleanPath(QDir::homePath());
    ASSERT_NO_FATAL_FAILURE(launch());

    // The field names the default auto-save folder, which exists.
    const Panel first = autoSaveChooser({}, QStringLiteral("auto-save-folder-panel"));
    EXPECT_TRUE(first.folder.endsWith(QStringLiteral("/Kavren VFX/Autosave"))) << first.folder.toStdString();
    EXPECT_EQ(autoSaveChooser(saves(), QStringLiteral("auto-save-panel-in-saves")).folder, saves());
    EXPECT_EQ(
        autoSaveChooser(dir_.filePath(QStringLiteral("Nowhere")), QStringLiteral("auto-save-panel-nowhere")).folder,
        home);

    const auto keys = [&](const char* chord) { return [this, chord] { editor_->key(QString::fromLatin1(chord)); }; };
    EXPECT_EQ(look(QStringLiteral("open-panel-at-home"), keys("ctrl+o")).folder, home);
    // A file chosen in Clips that is no project: the alert says so, and Clips is remembered.
    const QString notes = clips() + QStringLiteral("/notes.txt");
    {
        QFile out(notes);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("Not a project.\n");
    }
    editor_->key(QStringLiteral("ctrl+o"));
    ASSERT_TRUE(editor_->chooseFile(notes));
    ASSERT_TRUE(editor_->waitFor([](const Screen& s) {
        return s.showsText(QStringLiteral("That file couldn\u2019t be opened as a Kavren VFX project."));
    })) << "no alert for a file that is no project";
    editor_->key(QStringLiteral("Return"));

    EXPECT_EQ(look(QStringLiteral("import-panel-in-clips"), keys("ctrl+i")).folder, clips());
    const Panel render = look(QStringLiteral("render-panel-in-clips"), keys("ctrl+m"));
    EXPECT_EQ(render.folder, clips());
    EXPECT_EQ(render.name, QStringLiteral("Comp1.mov"));

    editor_->key(QStringLiteral("ctrl+q"));
    ASSERT_TRUE(editor_->waitForExit(20000)) << "Ctrl+Q did not quit";
    ASSERT_NO_FATAL_FAILURE(launch());
    const Panel saveAs = look(QStringLiteral("save-as-panel-after-restart"), keys("ctrl+shift+s"));
    EXPECT_EQ(saveAs.folder, clips());
    EXPECT_EQ(saveAs.name, QStringLiteral("Untitled Project.kavrenvfx"));
    editor_->key(QStringLiteral("ctrl+q"));
    editor_->waitForExit(10000);
}

}  // namespace walkthrough_tests
}  // namespace kavren::testing
