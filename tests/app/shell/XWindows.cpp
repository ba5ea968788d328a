/*
 * Reads the X server's view of the top-level windows by running xprop and xwininfo through
 * RemoteEditor::run and parsing their text output. The helpers in the anonymous namespace turn
 * that text into normalised ids, comma-separated values or integer fields, and the public
 * functions build on them. xStacking joins stackingIds with xShown and xTitle into a list of
 * mapped, titled windows, frontmost first; xStackingTitles, xWindowTitled and xInFront all read
 * that list. A tool that fails or runs past its limit yields empty text, so each reader then
 * returns its empty, zero or nullopt result.
 */
#include "tests/app/shell/XWindows.h"

#include <algorithm>

#include <QRegularExpression>

#include "tests/app/shell/RemoteEditor.h"

namespace kavren::testing {

namespace {

// Passes a limit of 10000 to RemoteEditor::run. On failure the result is an empty string, which
// every parser below reads as no answer.
QString output(const QString& program, const QStringList& arguments) {
    QByteArray out;
    if (!RemoteEditor::run(program, arguments, &out, 10000)) return {};
    return QString::fromUtf8(out);
}

// An empty id queries the root window, where the manager keeps its lists such as
// _NET_CLIENT_LIST_STACKING and _NET_ACTIVE_WINDOW.
QString xprop(const QString& id, const QString& property) {
    return output(QStringLiteral("xprop"), id.isEmpty() ? QStringList{QStringLiteral("-root"), property}
                                                        : QStringList{QStringLiteral("-id"), id, property});
}

// One spelling for an id, whichever tool wrote it.
QString normalId(const QString& text) {
    bool ok = false;
    // Parses as base 16, so " 0x01c00007" becomes "0x1c00007" with the padding zero dropped. A
    // zero or unparseable value gives an empty string, so "0x0" (no active window) is never
    // reported as an id.
    const qulonglong value = text.trimmed().toULongLong(&ok, 16);
    return ok && value ? QStringLiteral("0x%1").arg(value, 0, 16) : QString();
}

// The ids after "window id # " in xprop's answer, in its order.
QStringList windowIds(const QString& answer) {
    QStringList ids;
    // Only the first "# " counts, and the comma-separated text after it is split into ids. Entries
    // that are not valid non-zero hex are skipped.
    const qsizetype at = answer.indexOf(QStringLiteral("# "));
    if (at < 0) return ids;
    for (const QString& part : answer.mid(at + 2).split(QLatin1Char(',')))
        if (const QString id = normalId(part); !id.isEmpty()) ids << id;
    return ids;
}

// The values after "= " in xprop's answer.
QStringList values(const QString& answer) {
    // Values keep xprop's text, such as atom names or "0x2", trimmed but otherwise unconverted.
    const qsizetype at = answer.indexOf(QStringLiteral("= "));
    if (at < 0) return {};
    QStringList out;
    for (const QString& part : answer.mid(at + 2).split(QLatin1Char(','))) out << part.trimmed();
    return out;
}

// Bottom first.
QStringList stackingIds() {
    // The result is bottom first, and xStacking reverses it to get frontmost first.
    const QStringList managed = windowIds(xprop({}, QStringLiteral("_NET_CLIENT_LIST_STACKING")));
    if (!managed.isEmpty()) return managed;
    // Without a manager the root's children are the clients; xwininfo lists them top first.
    QStringList ids;
    // The pattern needs a quote after the id, so children that xwininfo prints without a quoted
    // name are left out. prepend turns xwininfo's top-first order into bottom first, which matches
    // the managed list.
    static const QRegularExpression line(QStringLiteral("^\\s+(0x[0-9a-f]+) \""));
    for (const QString& text :
         output(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")})
             .split(QLatin1Char('\n')))
        if (const QRegularExpressionMatch m = line.match(text); m.hasMatch()) ids.prepend(normalId(m.captured(1)));
    return ids;
}

QString xwininfo(const QString& id) { return output(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}); }

int field(const QString& info, const QString& name) {
    // When the field is missing, the capture is empty and toInt gives 0.
    const QRegularExpression line(QRegularExpression::escape(name) + QStringLiteral(":\\s+(-?\\d+)"));
    return line.match(info).captured(1).toInt();
}

}  // namespace

QString windowManager() { return qEnvironmentVariable("KAVREN_TEST_WM"); }

// Walks the bottom-first ids backwards, so the result is frontmost first. Each id costs one
// xwininfo run and up to two xprop runs. Unmapped and untitled windows are dropped.
std::vector<XWindow> xStacking() {
    std::vector<XWindow> shown;
    const QStringList ids = stackingIds();
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        if (!xShown(*it)) continue;
        if (QString name = xTitle(*it); !name.isEmpty()) shown.push_back({*it, name});
    }
    return shown;
}

QStringList xStackingTitles() {
    QStringList titles;
    for (const XWindow& w : xStacking()) titles << w.title;
    return titles;
}

std::optional<XWindow> xWindowTitled(const QString& wanted) {
    for (const XWindow& w : xStacking())
        if (w.title == wanted) return w;
    return std::nullopt;
}

// The order is frontmost first, so every title before `at` lies above `front`. With order
// {"Dialog", "Main"}, front "Main" gives at = 1, and behind("Dialog") returning true makes the
// result false. A front title that is not shown also gives false.
bool xInFront(const QString& front, bool (*behind)(const QString& title)) {
    const QStringList order = xStackingTitles();
    const qsizetype at = order.indexOf(front);
    if (at < 0) return false;
    return std::none_of(order.begin(), order.begin() + at, behind);
}

QString xActiveWindow() {
    const QStringList ids = windowIds(xprop({}, QStringLiteral("_NET_ACTIVE_WINDOW")));
    return ids.isEmpty() ? QString() : ids.first();
}

QString xTitle(const QString& id) {
    for (const char* property : {"_NET_WM_NAME", "WM_NAME"}) {
        // The greedy capture runs to the last quote at the end of the line. When _NET_WM_NAME has
        // no quoted value, WM_NAME is tried next.
        static const QRegularExpression quoted(QStringLiteral("= \"(.*)\"\\s*$"));
        const QRegularExpressionMatch m = quoted.match(xprop(id, QString::fromLatin1(property)));
        if (m.hasMatch()) return m.captured(1);
    }
    return {};
}

QString xTransientFor(const QString& id) {
    const QStringList ids = windowIds(xprop(id, QStringLiteral("WM_TRANSIENT_FOR")));
    return ids.isEmpty() ? QString() : ids.first();
}

QStringList xWindowTypes(const QString& id) { return values(xprop(id, QStringLiteral("_NET_WM_WINDOW_TYPE"))); }

QStringList xAllowedActions(const QString& id) { return values(xprop(id, QStringLiteral("_NET_WM_ALLOWED_ACTIONS"))); }

std::optional<MotifHints> xMotifHints(const QString& id) {
    const QStringList v = values(xprop(id, QStringLiteral("_MOTIF_WM_HINTS")));
    // Only the first three values are read, as flags, functions and decorations. Base 0 accepts
    // both "0x2" and "2". Any value that does not parse gives nullopt rather than a zero.
    if (v.size() < 3) return std::nullopt;
    bool ok[3] = {};
    MotifHints hints{v[0].toUInt(&ok[0], 0), v[1].toUInt(&ok[1], 0), v[2].toUInt(&ok[2], 0)};
    if (!ok[0] || !ok[1] || !ok[2]) return std::nullopt;
    return hints;
}

QMargins xFrameExtents(const QString& id) {
    // Left, right, top, bottom.
    const QStringList v = values(xprop(id, QStringLiteral("_NET_FRAME_EXTENTS")));
    if (v.size() != 4) return {};
    // xprop lists left, right, top, bottom, but QMargins takes left, top, right, bottom, hence the
    // swapped indices. "1, 2, 30, 4" becomes QMargins(1, 30, 2, 4).
    return {v[0].toInt(), v[2].toInt(), v[1].toInt(), v[3].toInt()};
}

QRect xGeometry(const QString& id) {
    const QString info = xwininfo(id);
    // Any field that xwininfo does not print reads as 0, so a failed query gives an empty
    // rectangle at the origin.
    return {field(info, QStringLiteral("Absolute upper-left X")), field(info, QStringLiteral("Absolute upper-left Y")),
            field(info, QStringLiteral("Width")), field(info, QStringLiteral("Height"))};
}

// Only "IsViewable" counts. A window that is mapped but has an unmapped ancestor reports
// IsUnviewable and is treated as hidden.
bool xShown(const QString& id) { return xwininfo(id).contains(QStringLiteral("Map State: IsViewable")); }

}  // namespace kavren::testing
