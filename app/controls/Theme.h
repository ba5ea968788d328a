#pragma once

#include <QColor>

namespace kavren {

// The editor's one dark palette: opaque sRGB colours, made on first use and never changed.
struct Theme {
    Theme() = delete;

    static const QColor& bg();        // main window and sheet backgrounds
    static const QColor& panel();     // panel body and frame
    static const QColor& header();    // panel header strip
    static const QColor& line();      // thin separators
    static const QColor& text();      // primary text
    static const QColor& dim();       // secondary text, panel titles, switched-off icons
    static const QColor& accent();    // amber: stopwatch on, the mark's gradient end
    static const QColor& key();       // keyframe diamond at the playhead
    static const QColor& playhead();  // the timeline's playhead
    static const QColor& solo();      // a lit solo switch
    static const QColor& error();     // text saying something did not work
};

}  // namespace kavren
