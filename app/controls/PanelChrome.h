#pragma once

#include <QSizePolicy>
#include <QString>
#include <QWidget>

class QLabel;

namespace kavren {

// A panel's frame: a header strip with the title at the left over the content, which gets all the
// room below it on the panel colour.
class PanelChrome : public QWidget {
public:
    // Takes ownership of `content`.
    PanelChrome(const QString& title, QWidget* content, QWidget* parent = nullptr);

    // The header font: the application font at 11 points, semibold, tracked by 0.6 points.
    static QFont titleFont();
    // Where content sits in the room it is given: a direction it does not expand in is pinned to the
    // top or the left, so content smaller than the panel shows in its top-left corner. Content
    // expands where its policy says so, or, as Qt's layouts judge a widget, where its policy may
    // grow and its own layout (`layoutExpands`) expands: a plain widget holding a list fills.
    static Qt::Alignment contentAlignment(const QSizePolicy& policy, Qt::Orientations layoutExpands = {});

    QWidget* header() const { return header_; }
    QLabel* titleLabel() const { return titleLabel_; }
    QWidget* content() const { return content_; }

private:
    QWidget* header_;
    QLabel* titleLabel_;
    QWidget* content_;
};

}  // namespace kavren
