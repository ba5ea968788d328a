// The whole editor as a person meets it: the real program in its own process under X, driven by
// key presses and clicks from outside, with a screenshot after each step in
// <build>/screenshots/walkthrough for the developer to look at.

#include <cstdio>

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

namespace kavren::testing {
namespace {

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
        QThread::msleep(300);
    }

    void launch(bool expectSplashTexts);
    void launchWithSplash() { launch(true); }
    void newProjectAndComposition();
    void importFootage();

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
    // The Default workspace: viewer, timeline, project panel and inspector in their places.
    for (const char* panel : {"viewerPanel", "timelinePanel", "tab-project", "tab-effects", "tab-effectControls"})
        EXPECT_TRUE(shown->named(QString::fromLatin1(panel))) << panel << " is not shown";
    editor_->shot(QStringLiteral("main-window"));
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
        editor_->key(QStringLiteral("ctrl+i"));
        ASSERT_TRUE(editor_->chooseFile(file(name))) << "Ctrl+I showed no file panel for " << name.toStdString();
        const auto row = editor_->waitFor([&](const Screen& s) { return projectRow(s, base).has_value(); });
        ASSERT_TRUE(row) << name.toStdString() << " is not in the project panel";
        EXPECT_EQ(projectRow(*row, base)->field("size"), size);
    }
    editor_->shot(QStringLiteral("footage-imported"));
    // Import places each file in the composition; the Layer panel shows the newest one.
    ASSERT_TRUE(editor_->bringForward(QStringLiteral("inspector"), QStringLiteral("Layer")));
    EXPECT_TRUE(editor_->waitForWidget([](const Shown& w) {
        return w.cls() == QStringLiteral("QLineEdit") && w.text() == QStringLiteral("movie");
    })) << "the movie did not become the selected layer";
}

TEST_F(Walkthrough, aPersonMakesACompositionAndImportsFootage) {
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
    editor_->key(QStringLiteral("ctrl+q"));
    editor_->waitForExit(10000);
}

}  // namespace
}  // namespace kavren::testing
