/*
 * Drives a shown GraphEditorView over the keyed layer of KeyframeTestSupport and checks it against
 * AppState. It covers which controls appear for the current layer and track, how a click in the
 * graph area selects a key, moves the playhead and focuses the track, and how the interpolation
 * buttons and the expression field write to the state. It also checks how the pane's parts fit and
 * stay put at every height. Each test builds a fresh Graph and works through the state's setters
 * and QTest's mouse and key events, reading results back from the state and the view's widgets.
 */
#include "app/timeline/GraphEditorView.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/timeline/GraphEditorGeometry.h"
#include "app/timeline/GraphEditorLayout.h"
#include "tests/app/state/KeyframeTestSupport.h"

namespace kavren::testing {
namespace graph_editor_view_tests {

using timeline::GraphEditorView;

// The keyed layer of KeyframeTestSupport (position X keys 10, 20, 30 at 0.5, 1.5 and 3 s of a 4 s
// composition), selected, with the graph editor open beside it.
struct Graph {
    Graph() {
        f.state().select(f.layerID, false);
        view.resize(420, 420);
        view.show();
        // Waiting for the window to be exposed gives the widgets real visibility and geometry
        // before any test reads them.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    AppState& state() { return f.state(); }
    QWidget* area() { return view.graphArea(); }
    // Where a key at `seconds` sits in the graph area's plotting band, at mid-height.
    QPoint at(double seconds) {
        // This is the same band the geometry uses, so at(t) lands on the x where a key at t is
        // drawn; 4.0 is the composition's duration.
        const QRectF band = timeline::graphPlotBand(area()->size());
        return {int(std::lround(band.left() + seconds / 4.0 * band.width())), area()->height() / 2};
    }
    // A press and a release at different times let a test tell what happens at each.
    void click(double pressSeconds, double releaseSeconds) {
        QTest::mousePress(area(), Qt::LeftButton, {}, at(pressSeconds));
        QTest::mouseRelease(area(), Qt::LeftButton, {}, at(releaseSeconds));
    }
    void focusField() {
        // The window must be active before the field can take focus, or the hasFocus assertion
        // below fails.
        view.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
        view.expressionField()->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(view.expressionField()->hasFocus());
    }
    // The stored expression of the fixture's property, read from the state rather than from the
    // field.
    std::optional<std::string> expression() const { return f.prop().expression; }

    KeyedLayer f;
    // Declared after f, so f's state already exists when the view is constructed, since members
    // are initialised in declaration order.
    GraphEditorView view{f.state()};
};

TEST(GraphEditorView, TheHintStandsInUntilThereIsALayerAndATrack) {
    struct Case {
        const char* name;
        bool layer;
        std::optional<PropID> prop;
        std::optional<TrackProp> focus;
        const char* title;
    };
    // A null title means the hint should show in place of the editor; otherwise it is the expected
    // heading. A focused track wins over the selected property, and a camera track shows even with
    // no property selected.
    const std::vector<Case> cases{
        {"no primary layer", false, PropID::positionX, std::nullopt, nullptr},
        {"a layer without a track", true, std::nullopt, std::nullopt, nullptr},
        {"the selected property", true, PropID::positionX, std::nullopt, "Position X"},
        {"the focused track first", true, PropID::positionX, TrackProp::transform(PropID::rotation), "Rotation"},
        {"a camera track", true, std::nullopt, TrackProp::cameraZoom(), "Zoom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Graph g;
        if (!c.layer) g.state().setPrimaryLayerID(std::nullopt);
        g.state().setSelectedProp(c.prop);
        g.state().setTrackFocus(c.focus);
        const bool shows = c.title != nullptr;
        // The area, the field and the buttons show or hide together, always opposite the hint.
        EXPECT_EQ(g.area()->isVisible(), shows);
        EXPECT_EQ(g.view.expressionField()->isVisible(), shows);
        EXPECT_EQ(g.view.button(KeyInterpolation::ease)->isVisible(), shows);
        EXPECT_EQ(g.view.hintLabel()->isVisible(), !shows);
        if (shows) {
            EXPECT_EQ(g.view.titleLabel()->text(), QString::fromUtf8(c.title));
        }
    }
    // The hint and the placeholder are fixed strings, checked word for word.
    EXPECT_EQ(GraphEditorView::hintText(),
              QStringLiteral("Choose a property\u2019s name in the inspector to see its keys. Easy Ease, Hold, wiggle, "
                             "and loopOut live here."));
    EXPECT_EQ(GraphEditorView::placeholderText(),
              QStringLiteral("Expression  \u00b7  time, value, wiggle(2, 20), loopOut(\"cycle\")"));
}

TEST(GraphEditorView, AClickActsAtReleaseOnTheKeyNearestTheReleasePoint) {
    struct Case {
        const char* name;
        double press, release;
        int key;
    };
    // 1.3 s is nearer 1.5 than 0.5, and 3.9 s, past every key, clamps to the last. In the third
    // case the press is on the first key, but the release decides.
    const std::vector<Case> cases{
        {"on the first key", 0.5, 0.5, 0},
        {"near the middle key", 1.3, 1.3, 1},
        {"pressed on one key, released on another", 0.5, 3.0, 2},
        {"far right of the last key", 3.9, 3.9, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Graph g;
        g.state().setSelectedProp(PropID::positionX);
        // Kept to check that clicking a key leaves the layer selection unchanged.
        const std::set<Uuid> layers = g.state().selectedLayerIDs();
        QTest::mousePress(g.area(), Qt::LeftButton, {}, g.at(c.press));
        // Nothing until the release.
        EXPECT_TRUE(g.state().selectedKeyIDs().empty());
        EXPECT_FALSE(g.state().trackFocus().has_value());
        EXPECT_DOUBLE_EQ(g.state().currentTime(), 0);
        QTest::mouseRelease(g.area(), Qt::LeftButton, {}, g.at(c.release));
        // The fixture's keys are in time order, so index 1 is the key at 1.5 s.
        const Uuid key = g.f.keys[std::size_t(c.key)];
        EXPECT_EQ(g.state().selectedKeyIDs(), std::set<Uuid>{key});
        EXPECT_EQ(g.state().selectedKeyID(), key);
        EXPECT_EQ(g.state().trackFocus(), g.f.track);
        EXPECT_DOUBLE_EQ(g.state().currentTime(), g.f.key(key).time);
        EXPECT_EQ(g.state().selectedLayerIDs(), layers);
    }
}

TEST(GraphEditorView, ACameraTrackLeavesTheSelectedPropertyATransformTrackTakesIt) {
    struct Case {
        const char* name;
        TrackProp track;
        PropID selectedAfter;
    };
    const std::vector<Case> cases{
        {"camera zoom", TrackProp::cameraZoom(), PropID::scaleX},
        {"position X", TrackProp::transform(PropID::positionX), PropID::positionX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Graph g;
        // The layer gets a camera whose zoom has one key at 2 s.
        Project project = g.state().project();
        Layer& layer = project.compositions.front().layers.front();
        layer.camera = CameraSettings{};
        AnimProp1::Key zoomKey;
        zoomKey.id = Uuid::random();
        zoomKey.time = 2;
        zoomKey.value = 800;
        layer.camera->zoom.keyframes = {zoomKey};
        g.state().setProject(project);
        g.state().setSelectedProp(PropID::scaleX);
        g.state().setTrackFocus(c.track);
        // 2.1 s is nearest the zoom key at 2 s on the camera track, and the key at 1.5 s on
        // position X, 0.6 s away against 0.9 s for the key at 3 s.
        g.click(2.1, 2.1);
        EXPECT_EQ(g.state().trackFocus(), c.track);
        // A camera track leaves scaleX selected, while a transform track makes its own property
        // the selected one.
        EXPECT_EQ(g.state().selectedProp(), c.selectedAfter);
        EXPECT_EQ(g.state().selectedKeyID(), c.track == TrackProp::cameraZoom() ? zoomKey.id : g.f.keys[1]);
    }
}

TEST(GraphEditorView, ATrackWithoutKeysIgnoresClicks) {
    Graph g;
    // Rotation has no keys on the fixture's layer, so the click finds nothing: no selection, no
    // focus, and the playhead stays at 1.
    g.state().setSelectedProp(PropID::rotation);
    g.state().assignCurrentTime(1);
    g.click(2, 2);
    EXPECT_TRUE(g.state().selectedKeyIDs().empty());
    EXPECT_FALSE(g.state().selectedKeyID().has_value());
    EXPECT_FALSE(g.state().trackFocus().has_value());
    EXPECT_DOUBLE_EQ(g.state().currentTime(), 1);
}

TEST(GraphEditorView, TheButtonsSetTheInterpolationOfTheKeyAtThePlayhead) {
    struct Case {
        KeyInterpolation mode;
        const char* title;
        TemporalEase ease;
    };
    const std::vector<Case> cases{
        {KeyInterpolation::ease, "Easy Ease", TemporalEase::easy},
        {KeyInterpolation::hold, "Hold", TemporalEase::linear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Graph g;
        g.state().setSelectedProp(PropID::positionX);
        // With the playhead on 1.5 s, exactly on the middle key, the buttons act on that key and
        // then select it.
        g.state().assignCurrentTime(1.5);
        QPushButton* button = g.view.button(c.mode);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromUtf8(c.title));
        QTest::mouseClick(button, Qt::LeftButton);
        const AnimProp1::Key key = g.f.key(g.f.keys[1]);
        EXPECT_EQ(key.interpolation, c.mode);
        // Easy Ease sets an easy ease-in; Hold leaves the ease-in linear.
        EXPECT_EQ(key.easeIn, c.ease);
        EXPECT_EQ(g.state().selectedKeyID(), g.f.keys[1]);
    }
    // Its help names the bound chord, following the shortcut store.
    Graph g;
    const QString help = QStringLiteral("Easy Ease: slow in and out of the selected key");
    EXPECT_EQ(g.view.button(KeyInterpolation::ease)->toolTip(), help + QStringLiteral(" (F9)"));
    // Clearing the chord in the shortcut store updates the existing button's tooltip, leaving no
    // suffix.
    g.f.h.shortcuts->clear(CommandID::easyEase);
    EXPECT_EQ(g.view.button(KeyInterpolation::ease)->toolTip(), help);
}

TEST(GraphEditorView, TheExpressionFieldIsNeverOverwrittenWhileTyping) {
    Graph g;
    g.state().setSelectedProp(PropID::positionX);
    g.focusField();
    // The trailing space checks that the stored text is trimmed while the field's text is not.
    QTest::keyClicks(g.view.expressionField(), QStringLiteral("time "));
    // Every keystroke is stored, trimmed; the field keeps what was typed.
    EXPECT_EQ(g.expression(), "time");
    EXPECT_EQ(g.view.expressionField()->text(), QStringLiteral("time "));
    // A change from elsewhere waits while the field has focus…
    g.state().setTrackExpression(g.f.track, QStringLiteral("value"));
    EXPECT_EQ(g.view.expressionField()->text(), QStringLiteral("time "));
    // …and shows once typing is over.
    g.view.expressionField()->clearFocus();
    QApplication::processEvents();
    EXPECT_EQ(g.view.expressionField()->text(), QStringLiteral("value"));
    // Without focus a change shows at once, as stored.
    g.state().setTrackExpression(g.f.track, QStringLiteral("  time * 2 \n"));
    EXPECT_EQ(g.view.expressionField()->text(), QStringLiteral("time * 2"));
}

TEST(GraphEditorView, AnotherTrackTakesOverTheFieldEvenWhileFocused) {
    Graph g;
    g.state().setSelectedProp(PropID::positionX);
    g.focusField();
    QTest::keyClicks(g.view.expressionField(), QStringLiteral("time"));
    g.state().setTrackFocus(TrackProp::transform(PropID::rotation));
    // Switching tracks loads the new track's expression, empty for rotation, over the typed text.
    // Later typing is stored on rotation, while position X keeps "time".
    EXPECT_EQ(g.view.expressionField()->text(), QString());
    QTest::keyClicks(g.view.expressionField(), QStringLiteral("value"));
    EXPECT_EQ(g.expression(), "time");
    EXPECT_EQ(g.f.layer().anim(PropID::rotation).expression, "value");
}

TEST(GraphEditorView, EveryControlAndTheErrorLineShowInsideThePaneAtEveryHeightFromItsMinimum) {
    Graph g;
    g.state().setSelectedProp(PropID::positionX);
    g.focusField();
    // An unfinished call gives an error, so the error line is shown and takes part in the layout.
    QTest::keyClicks(g.view.expressionField(), QStringLiteral("wiggle("));
    ASSERT_TRUE(g.view.errorLine()->isVisible());
    for (const int width : {280, 420, 1100}) {
        g.view.resize(width, 600);
        QApplication::processEvents();
        // Read after each width change, since whether the buttons fit beside the title, and so the
        // least height, depends on the width.
        const int least = g.view.minimumSizeHint().height();
        EXPECT_LT(least, 275) << "a pane shorter than the full column still shows every part";
        for (const int height : {least, least + 20, least + 60, 400}) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
            g.view.resize(width, height);
            QApplication::processEvents();
            const QRect pane = g.view.rect();
            const std::vector<QWidget*> parts{g.view.titleLabel(), g.area(), g.view.buttonRow(),
                                              g.view.expressionField(), g.view.errorLine()};
            for (std::size_t i = 0; i < parts.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_TRUE(parts[i]->isVisible());
                EXPECT_TRUE(pane.contains(parts[i]->geometry())) << "inside the pane, no scrolling";
                for (std::size_t j = i + 1; j < parts.size(); ++j)
                    EXPECT_FALSE(parts[i]->geometry().intersects(parts[j]->geometry()));
            }
            EXPECT_GE(g.area()->height(), timeline::kGraphAreaMinHeight);
            // The error line is at least as tall as its text needs at its width.
            EXPECT_GE(g.view.errorLine()->height(), g.view.errorLine()->heightForWidth(g.view.errorLine()->width()));
            for (KeyInterpolation mode : {KeyInterpolation::linear, KeyInterpolation::ease, KeyInterpolation::hold}) {
                QPushButton* b = g.view.button(mode);
                // The buttons sit inside the button row, so each is mapped into the view's
                // coordinates before the containment check.
                EXPECT_TRUE(pane.contains(QRect(b->mapTo(&g.view, QPoint(0, 0)), b->size())));
                EXPECT_GE(b->width(), b->sizeHint().width()) << "the title is not cut";
            }
        }
    }
}

// The error line comes and goes with each keystroke: its room stays under the field all along, so
// nothing in the pane moves and its least height holds, with the hint shown too; a message longer
// than the line is elided within it and whole in its help text.
TEST(GraphEditorView, NothingMovesAsTheErrorComesAndGoesAndALongOneKeepsToItsLine) {
    Graph g;
    g.state().setSelectedProp(PropID::positionX);
    g.focusField();
    QLineEdit* field = g.view.expressionField();
    QLabel* error = g.view.errorLine();
    // Typing 70 w's is expected to give a message wider than the error line at 280 and 420, as
    // checked below.
    const QString longName(70, QLatin1Char('w'));
    for (const int width : {280, 420, 1100}) {
        g.view.resize(width, 400);
        QApplication::processEvents();
        const int least = g.view.minimumSizeHint().height();
        // Clearing the property shows the hint, whose minimum height must match the editor's, so
        // the pane need not change size.
        g.state().setSelectedProp(std::nullopt);
        ASSERT_TRUE(g.view.hintLabel()->isVisible());
        EXPECT_EQ(g.view.minimumSizeHint().height(), least) << "the hint in the pane asks the same at " << width;
        g.state().setSelectedProp(PropID::positionX);
        g.focusField();
        for (const int height : {least, least + 13, 400}) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
            g.view.resize(width, height);
            QApplication::processEvents();
            // Geometry before any typing; each keystroke below must leave all three rectangles
            // unchanged.
            const QRect fieldWas = field->geometry(), areaWas = g.area()->geometry(), errorWas = error->geometry();
            EXPECT_EQ(errorWas.height(), error->fontMetrics().height()) << "one line";
            for (const QString& typed :
                 {QStringLiteral("w"), QStringLiteral("wiggle(2,"), longName, QStringLiteral("time"), QString()}) {
                SCOPED_TRACE(typed.toStdString());
                // Select all and Backspace empty the field, then each string is typed afresh; the
                // empty string leaves the field cleared.
                field->selectAll();
                QTest::keyClick(field, Qt::Key_Backspace);
                QTest::keyClicks(field, typed);
                QApplication::processEvents();
                const std::optional<QString> message = g.state().expressionError();
                EXPECT_EQ(error->isVisible(), message.has_value());
                EXPECT_EQ(field->geometry(), fieldWas);
                EXPECT_EQ(g.area()->geometry(), areaWas);
                EXPECT_EQ(error->geometry(), errorWas);
                EXPECT_EQ(g.view.minimumSizeHint().height(), least);
                if (message) {
                    // Text and tooltip both carry the full message, even when it is wider than the
                    // label.
                    EXPECT_EQ(error->text(), *message);
                    EXPECT_EQ(error->toolTip(), *message);
                }
                if (typed == longName && width <= 420) {
                    EXPECT_GT(error->fontMetrics().horizontalAdvance(*message), error->width()) << "elided in its line";
                }
            }
        }
    }
}

TEST(GraphEditorView, AnInvalidExpressionIsStoredAndItsErrorShownInRed) {
    Graph g;
    g.state().setSelectedProp(PropID::positionX);
    // No expression has been typed yet, so no error line shows.
    EXPECT_FALSE(g.view.errorLine()->isVisible());
    g.focusField();
    QTest::keyClicks(g.view.expressionField(), QStringLiteral("wiggle("));
    // The invalid text is still stored as typed.
    EXPECT_EQ(g.expression(), "wiggle(");
    ASSERT_TRUE(g.state().expressionError().has_value());
    EXPECT_TRUE(g.view.errorLine()->isVisible());
    EXPECT_EQ(g.view.errorLine()->text(), *g.state().expressionError());
    EXPECT_EQ(g.view.errorLine()->palette().color(QPalette::WindowText), GraphEditorView::errorColour());
    // The error colour is a fixed red, set as the label's window text colour.
    EXPECT_EQ(GraphEditorView::errorColour(), QColor::fromRgbF(0.9f, 0.45f, 0.4f));

    struct Case {
        const char* name;
        const char* typed;
    };
    // Clearing the field or typing only spaces trims to nothing, which stores no expression at all
    // and hides the error.
    for (const Case& c : {Case{"cleared", ""}, Case{"only spaces", "   "}}) {
        SCOPED_TRACE(c.name);
        g.view.expressionField()->selectAll();
        QTest::keyClick(g.view.expressionField(), Qt::Key_Backspace);
        QTest::keyClicks(g.view.expressionField(), QString::fromUtf8(c.typed));
        EXPECT_FALSE(g.expression().has_value());
        EXPECT_FALSE(g.view.errorLine()->isVisible());
    }
}

}  // namespace graph_editor_view_tests
}  // namespace kavren::testing
