#pragma once

// The one editor state: the open project, selection, view and sheet state, undo and redo, the
// drag in progress, the RAM-preview frames, the renderer and the export hooks. Views read its
// published fields and repaint on `changed`; every editing command is one of its methods. The
// bodies live one file per command family beside this header.

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include "app/export/ExportHooks.h"
#include "app/media/FileStamp.h"
#include "app/render/pipeline/FrameRenderer.h"
#include "app/settings/CommandID.h"
#include "app/settings/EditorStateLink.h"
#include "app/state/AppPhase.h"
#include "app/state/AppSeams.h"
#include "app/state/CompSettingsDraft.h"
#include "app/state/EditTool.h"
#include "app/state/EditorFields.h"
#include "app/state/FiniteGuard.h"
#include "app/state/LayerDrafts.h"
#include "app/state/ProjectSelection.h"
#include "app/state/ProjectSort.h"
#include "app/state/Scrub.h"
#include "app/state/SideTab.h"
#include "model/animation/AnimProp.h"
#include "model/core/Uuid.h"
#include "model/core/Values.h"
#include "model/effects/EffectKind.h"
#include "model/project/CompPreset.h"
#include "model/project/Composition.h"
#include "model/project/Layer.h"
#include "model/project/LayerSwitch.h"
#include "model/project/Mask.h"
#include "model/project/Project.h"
#include "model/project/PropID.h"
#include "model/project/RenderItem.h"
#include "model/project/Tracks.h"
#include "model/scene/Alignment.h"

namespace kavren {

class DocumentWorker;
class ViewerRenderWorker;

// RAM-preview frames by frame index.
using FrameCache = std::map<int, QImage>;

// Lives on the GUI thread only. One instance per process is the shared one (`shared()`); tests
// build their own over fakes.
class AppState : public EditorFields, public EditorStateLink {
    Q_OBJECT

public:
    // The splash lasts this long from construction; its timer ticks every `kSplashTickMs`.
    static constexpr double kSplashSeconds = 1.6;
    static constexpr int kSplashTickMs = 50;
    // Edits of one undo key closer together than this become one undo step.
    static constexpr double kUndoMergeSeconds = 0.45;

    // Builds the default project, the renderer and the hooks, becomes the shared instance,
    // registers with the preferences store, applies the preferences and starts the splash clock.
    explicit AppState(const AppSeams& seams, QObject* parent = nullptr);
    ~AppState() override;
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    // The instance built last and still alive, or null. The preferences store reaches the editor
    // through it, so its notices are dropped while there is none.
    static AppState* shared();

    // ---- Readouts
    // The composition named by `activeCompID`, or null (also when an undo removed it). Valid until
    // `project` changes.
    const Composition* activeComposition() const;
    // The layer of the active composition named by `primaryLayerID`, or null.
    const Layer* primaryLayer() const;
    // "Kavren VFX — <project> — <composition or No Comp>".
    QString windowTitle() const;
    // The folder new items go into: the first selected "bin:" token that reads, in selection order.
    std::optional<Uuid> selectedBinID() const;

    // ---- Start-up
    // Ends the splash: the splash clock stops, the phase becomes `workspace`, the first frame is
    // rendered when the phase was `splash`, and the shell closes the splash window (on every call).
    void dismissSplash();
    bool splashRunning() const { return splashTimer_.isActive(); }

    // ---- The preferences store's link
    // Re-arms the autosave timer: every `autoSaveMinutes` (from 1 up, held to what a timer can
    // wait) while `autoSaveEnabled`, counting afresh from now; stopped otherwise.
    void preferencesChanged() override;
    void clearFrameCache() override;
    void setStatus(const QString& text) override { publish(status_, text, Field::status); }

    // ---- Documents and the viewer (the viewer's bodies in ViewerRender.cpp)
    // Writes the frame readout into `status` at once and asks the viewer's worker for the active
    // composition at the playhead, over a snapshot of the project; the frame becomes `viewerImage`
    // on a later turn of the event loop, unless a newer request superseded it. A failed bitmap
    // keeps the old image and, when it arrives, says "The frame didn’t render.". Nothing during
    // the splash. Without an active composition the image and any frame in flight are dropped, and
    // the status says "No composition is open.".
    void refreshViewer();
    // A viewer frame was asked for and has not arrived yet.
    bool viewerRenderPending() const;
    // Runs the step on each renderer the editor holds: the GUI thread's at once, the viewer
    // worker's before its next frame. For whatever changes or empties their caches; the step is
    // copied to the worker's thread, so it holds what it needs by value.
    void onEveryRenderer(const std::function<void(FrameRenderer&)>& step);
    // New and the two opens first settle unsaved changes (`askToSaveChanges`) and do nothing more
    // when that says no.
    void newProject();
    void stopPlayback();
    // Asks for a project file and opens it.
    void openPanel();
    // Reads and decodes the file on the documents' thread and returns at once, with "Opening
    // <name>…" in `status`; the current project stays live and editable until the opened one
    // replaces it on a later turn of the event loop (edits made meanwhile go with it: the question
    // about unsaved changes came before). A file that cannot be read or decoded sets the alert
    // ("…couldn’t be opened as a Kavren VFX project." and, on a second line, why) and changes
    // nothing else; `status` goes back to what it was unless something replaced the opening text.
    // Ids repeated within their scope are renewed (see renewDuplicateIDs) and counted in `status`.
    // The newest request wins: an open or New asked for while an open runs makes that open's
    // outcome, success or failure, go unseen.
    void open(const QUrl& url);
    // Before the document is replaced or the main window closes: first waits for the saves in
    // flight (a short block of the GUI thread, so that none is lost and the answer counts them).
    // Then, without unsaved changes, true at once. Otherwise asks "Save changes to “<project>”?":
    // Don't Save gives true, Cancel false, and Save writes to the project's file (Save As without
    // one) and gives true only when the file was written.
    bool askToSaveChanges();
    // Starts writing the project as it stands now to the file on the documents' thread and
    // returns at once; edits go on meanwhile, and a save asked for while others run waits for
    // them. When the file is placed (atomically, flushed to the disk): `fileURL` becomes the file,
    // `status` says "Saved <name>", and the project counts as saved as it stood when asked, so
    // edits made meanwhile keep it modified. On failure (a full disk included) the alert is set,
    // and the file, `fileURL` and `status` stay as they were. A save that ends after the document
    // was replaced (New, open) reports only its status or alert.
    void saveTo(const QUrl& url);
    // `saveTo` and a wait for its outcome, which is published before it returns: true when the
    // file was written. Blocks the GUI thread for the whole save; for the answers that need it
    // (the unsaved-changes question).
    bool write(const QUrl& url);
    // Asks for a file name (".kavrenvfx" added to one without extension), takes it as `fileURL`,
    // then starts the save (`saveTo`).
    void saveAs();
    // A save, autosave or open was asked for whose outcome is not published yet.
    bool documentsPending() const;

    // ---- Autosave
    // A project with a file is written there ("Auto-saved") while the file is the one this session
    // last read or wrote there (file, size, modification time). An untitled one, or one whose file
    // changed on disk meanwhile (another editor saved it; the alert says so and the file stays),
    // is written into the autosave folder as "Autosave.kavrenvfx", or "Autosave N.kavrenvfx" with
    // the first free N from 2; the name is taken by the rename itself, so no other project's copy
    // is overwritten, not even by another editor autosaving at the same moment ("Auto-saved a
    // copy"). The copy of a project whose file changed on disk becomes its file. That of an
    // untitled project becomes only `autoSaveCopy`: its later autosaves rewrite it ("Auto-saved")
    // while it is as they left it, but the project keeps no file, so Save still asks where, and it
    // stays modified until the user saves it. An empty or relative autosave folder means the
    // default one. A failed write leaves the alert and the status as `write` left them. Runs like
    // `saveTo`, on the documents' thread; while a save or open is in flight it waits until they
    // are all published, then runs once over the project as it is then.
    void autoSave();
    // The copy the autosaves of this untitled project go to; none before the first, and none again
    // after New or an open.
    const std::optional<QUrl>& autoSaveCopy() const { return autoSaveCopy_; }

    // ---- The composition settings draft (the sheet's edits with side effects)
    // The typed size; with the lock on, the other side follows the aspect (halves away from zero)
    // when the text reads as a number and the derived size is a finite 64-bit integer. The width
    // edit also needs an aspect above 0. Either marks the draft "custom".
    void setDraftWidth(const QString& text);
    void setDraftHeight(const QString& text);
    // Sets the lock and, on or off, records the aspect of the typed size (1 for an unreadable
    // width, and at least 1 for the height).
    void setDraftLock(bool on);
    // A frame-rate label sets its rate, "Custom" the typed custom rate (unclamped; kept when
    // unreadable); an unknown label changes only the choice.
    void setDraftFPSChoice(const QString& label);
    // The built-in presets are searched first, then the custom ones; an unknown id only marks the
    // draft "custom".
    void applyBuiltInPreset(const QString& presetID);
    // Appends the draft as a new custom preset to the preferences and selects it.
    void saveCustomPreset();
    // Every preset the sheet offers, as the preset choice searches them: the built-in ones, then
    // the preferences' custom ones in stored order. Read afresh on each call.
    std::vector<CompPreset> compPresets() const;
    // After a composition's size changed: moves the layers' constant positions by the anchor's
    // share of the change, so the anchored point of the frame keeps its place. Only layers without
    // a parent in the composition move, since a child follows its parent. No undo step of its own;
    // an index past the end does nothing.
    void shiftLayersForResize(std::size_t compIndex, std::int64_t oldWidth, std::int64_t oldHeight,
                              const QString& anchor);

    // ---- Composition commands
    // Fills the draft for a new composition from the new-project preferences, named "Comp <count + 1>"
    // and filed into the selected folder, and opens the sheet.
    void beginNewComp();
    // The draft of the active composition, or a new one without one.
    void beginCompSettings();
    // Applies the draft to a new composition ("new-comp", which becomes active) or to the active
    // one ("comp-settings", with the layers shifted by the resize anchor), then closes the sheet,
    // empties the RAM preview and refreshes; with the active composition gone only the last three.
    void applyCompSettings();
    // Shows a composition from time 0 with nothing selected, at its own preview scale (held to
    // 0.1…1) when the project holds it. No undo step; the RAM-preview frames stay.
    void openComp(const Uuid& compID);
    // The timeline header's composition-wide switches.
    enum class CompSwitch { hideShy, motionBlur };
    // Writes the switch of the active composition (nothing without one), with no undo step and
    // the selection kept; empties the RAM preview and snaps the playhead, which renders again.
    void setCompSwitch(CompSwitch which, bool on);

    // ---- New layers and the layer sheets
    void addRectangle();
    void addEllipse();
    // An empty shape layer for the shape tools to draw into.
    void addEmptyShape();
    // The layers the menus and the shortcuts make at once, each through createLayer (one "add"
    // step): a text layer "Text" of size 80, a null, an adjustment layer, a particle layer (an
    // adjustment layer whose only effect is the particles effect), a camera and a light.
    Uuid addTextLayer();
    Uuid addNullLayer();
    Uuid addAdjustmentLayer();
    Uuid addParticleLayer();
    Uuid addCamera(CameraNodeType node);
    Uuid addLight(LightType type);
    // The primary layer when it is an unlocked shape layer, else a new empty one.
    std::optional<Uuid> ensureShapeLayer();
    void beginSolidSettings();
    void beginLightSettings();
    void beginCameraSettings();
    // The camera sheet keeps lens, zoom and angle of view together: each rewrites the other two
    // from the one the user edited, for a composition `compWidth` wide.
    void syncCameraLens(double compWidth);
    void syncCameraZoom(double compWidth);
    void syncCameraAngle(double compWidth);
    // Each makes its layer from the draft, adds it with an undo step and closes its sheet.
    void applySolidSettings();
    void applyLightSettings();
    void applyCameraSettings();

    // ---- Building blocks of the commands that make layers (also used by the dispatcher, the tools
    // and the menus)
    // The active composition; without one, "Comp 1" (1920 × 1080, 30 fps, 8 s) is appended and
    // made active first. Records no undo step, so a command's own step taken afterwards holds it.
    Composition requiredComp();
    // The base name, or "<base> <n + 1>" when n layers of the active composition have names
    // starting with it (a plain prefix test: the result may repeat an existing name).
    QString nextName(const QString& base) const;
    // Inserts the layer at the top of the active composition, timed from 0 or from the playhead
    // by preference (at least 0.05 s long, clipped to the duration), selects it, empties the RAM
    // preview and refreshes. With `recordUndo`, one step "add" first. Nothing without an active
    // composition.
    void add(Layer layer, bool recordUndo);
    // Makes and adds one layer: named by nextName(base), made by `make` for requiredComp(), added
    // with its undo step. Returns the new layer's id.
    using LayerMaker = std::function<Layer(const std::string& name, const Composition& comp)>;
    Uuid createLayer(const QString& base, const LayerMaker& make);

    // ---- The layer edit funnel and the layer stack
    // Every single-layer edit of the active composition: a missing composition or layer ends it
    // silently; a locked layer refuses it with the unlock text unless `allowWhenLocked` (switches
    // and the label); otherwise the undo step is recorded first ("edit" without a key, merged
    // with a quick edit of the same key), the edit runs on the layer inside a copy of the project
    // (reading the state sees the old project), and the copy replaces the project at once; then
    // the RAM preview is emptied and the viewer refreshed. True when the edit ran.
    using LayerEdit = std::function<void(Layer&)>;
    bool updateLayer(const Uuid& layerID, const std::optional<QString>& undoKey, bool allowWhenLocked,
                     const LayerEdit& edit);
    // Deletes the unlocked selected layers under one step "delete". The selection is left as it
    // was, so it may name layers that are gone.
    void deleteSelectedLayers();
    // A copy of the primary layer on top ("add").
    void duplicateSelected();
    // The primary layer one place up (direction < 0) or down; the step "reorder" is recorded even
    // when it cannot move.
    void moveSelected(int direction);
    // The unlocked selected layers (or the primary one) into a new composition "Precomp[ n]"; its
    // layer becomes the selection.
    void precomposeSelected();
    // Selects a layer (additive: toggles it) and makes it primary, even when a toggle removed it.
    void select(const Uuid& layerID, bool additive);
    void toggleExpanded(const Uuid& layerID);
    // ---- The snapped playhead and the shared value writer (bodies in ValueWriting.cpp)
    // The playhead rounded to the nearest frame of the active composition (halves away from zero;
    // rates below 0.001 count as 0.001, 30 without a composition); not clamped. Every key a command
    // makes at the playhead lies here.
    double snappedTime() const;
    // `prop` with `value` written: its constant when it has no keys, else a key at `snappedTime`
    // (linear or ease after the spatial-interpolation preference; a key already within 1e-7 s keeps
    // its interpolation and eases). The expression is untouched. Callers guard against non-finite
    // values before they reach the funnel.
    AnimProp1 write(AnimProp1 prop, double value) const;

    // ---- Timeline drags and viewer tools (bodies in TimelineDrags.cpp and ViewerTools.cpp)
    // Starts a drag of that kind with one undo step "scrub", unless an equal drag is in progress;
    // may be called on every pointer movement. A drag of a locked layer is refused with the unlock
    // text in `status`. Records the kind's own start values; the others keep an earlier drag's.
    // A non-finite time starts nothing.
    void beginScrub(const Scrub& kind, double time);
    // Applies the drag in progress at the pointer's time (composition seconds, as given: no frame
    // rounding, no snapping), written straight into the project without a further undo step.
    // Nothing without a drag, an active composition or the dragged layer.
    void updateScrub(double time);
    // One pointer movement of a viewer drag: points are relative to the displayed frame, `size` is
    // the size it is displayed at. Picks the dragged vertex or layer on a drag's first movement,
    // then moves it; the rectangle and ellipse tools only record their corners.
    void viewerDragChanged(const QPointF& location, const QPointF& start, const QSizeF& size);
    // The release: a pen point or path close, a rectangle or ellipse commit; ends every viewer drag
    // and clears the shape corners in every case.
    void viewerDragEnded(const QPointF& location, const QPointF& start, const QSizeF& size);
    double scrubOrigin() const { return scrubOrigin_; }
    double scrubIn() const { return scrubIn_; }
    double scrubOut() const { return scrubOut_; }
    double scrubStart() const { return scrubStart_; }
    double scrubX() const { return scrubX_; }
    double scrubY() const { return scrubY_; }
    const std::vector<MaskPoint>& penPoints() const { return penPoints_; }
    const std::optional<Uuid>& penLayerID() const { return penLayerID_; }
    const std::optional<Vec2>& shapeDragStart() const { return shapeDragStart_; }
    const std::optional<Vec2>& shapeDragEnd() const { return shapeDragEnd_; }
    // ---- Property and track values (bodies in PropertyValues.cpp)
    // Drops the field's typed text, then writes the primary layer's property through the funnel
    // ("prop-<property>"): a linear key at `snappedTime` when it has keys, else its constant. A
    // non-finite value does nothing at all.
    void setProp(PropID prop, double value);
    // Animation on (one linear key at `snappedTime` holding the value shown now) or off, under
    // "stopwatch"; `selectedProp` becomes the property even when nothing was edited.
    void toggleStopwatch(PropID prop);
    // The track commands focus the track first (see `focusTrack`), then edit through the funnel.
    void toggleTrackStopwatch(const TrackProp& track, const Uuid& layerID);
    // Under the one key "prop" for every track; leaves `fieldText` alone. Non-finite: nothing.
    void setTrackValue(const TrackProp& track, const Uuid& layerID, double value);
    // Removes the key within half a frame of `snappedTime` or adds one there ("key"). The key
    // selection becomes the new key alone, or empty whenever no key was added.
    void toggleTrackKey(const TrackProp& track, const Uuid& layerID);
    // To the track's next key (direction >= 0) or previous one, selecting it; no neighbour, no
    // focus and no move.
    void stepTrackKey(const TrackProp& track, const Uuid& layerID, int direction);
    // To the next or previous key of the primary layer's position X and Y, rotation, opacity and
    // scale X, more than 0.0001 s away; direction 0 does nothing.
    void jumpKey(int direction);
    // Moves the playhead to `t` held to 0…duration (NaN counts as 0, no snapping), drops every
    // typed field text and refreshes. Nothing at all without an active composition.
    void setCurrentTime(double t);
    // The track of that layer of the active composition, or a constant 0 when it cannot be read.
    AnimProp1 trackAnim(const TrackProp& track, const Uuid& layerID) const;
    // Every track command's first step, and the timeline lane's marquee on its own: selects the
    // layer unless it is the primary one already or is found locked (a missing composition or layer
    // still selects the id), then focuses the track, and a transform track's property becomes
    // `selectedProp`.
    void focusTrack(const TrackProp& track, const Uuid& layerID);
    // The primary layer's property at the (unsnapped) playhead; 0 without a primary layer.
    double propValue(PropID prop) const;
    // Whether the primary layer's property has a key strictly within half a frame of the playhead.
    bool propKeyed(PropID prop) const;

    // ---- Layer attributes and alignment (bodies in LayerAttributes.cpp)
    // Blend, matte and name act on the primary layer and are refused on a locked one.
    void setBlend(LayerBlendMode mode);
    void setMatte(TrackMatte matte);
    // Stores the text as it is, an empty one included; never merged with another rename.
    void setName(const QString& name);
    // Switches and the label pass the lock, so a locked layer can still be unlocked or recoloured.
    void toggleSwitch(LayerSwitch which, const Uuid& layerID);
    // The next of the eight label colours (0 after 7); a negative label keeps its sign.
    void cycleLabel(const Uuid& layerID);
    // A locked child is refused in `status`, a loop with an alert; no transform is adjusted.
    void setParent(const std::optional<Uuid>& parentID, const Uuid& childID);
    // Places the primary layer against the composition's sides by its anchor (at the playhead) and
    // its source size: position X first, then Y, each through `setProp`; an absent side leaves
    // its axis alone.
    void alignSelection(std::optional<AlignSide> horizontal, std::optional<AlignSide> vertical);

    // ---- Markers, work area and frame stepping (bodies in Markers.cpp)
    // Appends a "Marker" at `snappedTime` to the active composition (one undo step "marker") and
    // names its timecode in `status`. Neither the viewer nor the RAM-preview frames change.
    void addMarker();
    // Moves the work area's start and/or end, keeping them at least 0.05 s apart (the start
    // against the old end, the end against the new start). No undo step, no refresh; a
    // non-finite bound is ignored.
    void setWork(std::optional<double> start, std::optional<double> end);
    // Moves the playhead by whole frames from the nearest frame; 0 only snaps and re-renders.
    void step(int frames);
    // ---- Camera and light commands (bodies in CameraLight.cpp)
    // Each edits the primary layer through the funnel (nothing without one) and changes only a
    // layer that has camera (or light) settings; the step is recorded or merged either way. A NaN
    // or infinite number or colour is ignored before the funnel; finite ones are stored unclamped.
    void setCameraNode(CameraNodeType nodeType);
    // Sets the focal length and the zoom it gives, max(width × (mm ÷ 36), 1), both keyed (linear)
    // when either has keys. Needs an active composition.
    void setFocalLength(double mm);
    void setDOF(bool on);
    // Keys "zoom", "focus", "aperture", "poiX", "poiY", "poiZ"; any other changes nothing.
    void setCameraNumber(const QString& key, double value);
    // The cone angle keeps its value.
    void setLightType(LightType type);
    void setLightColor(const RGBA& color);
    void setLightShadows(bool on);
    // Keys "intensity", "cone", "feather", "falloff", "poiX", "poiY", "poiZ".
    void setLightNumber(const QString& key, double value);

    // ---- Text and shape commands (bodies in TextShape.cpp)
    // As the camera commands: the primary layer through the funnel, changed only when it has text
    // (or shape) content; non-finite numbers and colours are ignored.
    // Stores the string and puts each anchor coordinate without keys at the raster's centre.
    void setText(const QString& string);
    void setFontSize(double size);
    void setFontName(const QString& name);
    void setAlignment(TextAlign alignment);
    void setTracking(double tracking);
    // The colour commands replace the whole colour with constants, dropping keys and expressions,
    // and switch nothing on.
    void updateTextColor(const RGBA& color);
    // Appends an animator; a typewriter reveals over the composition's duration, at most 2.5 s.
    void addAnimator(TextAnimatorKind kind);
    // Offset X ("x") or Y ("y") of the primary text layer's animator: a linear key at
    // `snappedTime` when the offset has keys, else its constant, under "animator-value". Another
    // key or an unknown animator changes nothing (the step is still taken); non-finite: nothing.
    void setAnimator(const Uuid& animatorID, const QString& key, double value);
    void setShapeFill(const RGBA& color);
    void setShapeStroke(const RGBA& color);
    // Writes only the switches given.
    void setShapeFlag(std::optional<bool> fill, std::optional<bool> stroke, std::optional<bool> repeater);
    // Keys "strokeWidth", "trimStart", "trimEnd", "trimOffset", "copies", "ox", "oy", "rot", "scale".
    void setShapeNumber(const QString& key, double value);

    // ---- Mask commands (bodies in Masks.cpp)
    // A mask sized to the active composition (not the layer) appended to the primary layer of any
    // kind and selected. Nothing without an active composition.
    void addMask(MaskKind kind);
    // The first mask with the id; keys "feather", "opacity", "expansion", "x", "y", "w", "h" (the
    // box keys also write pen masks). The mask id is not part of the undo key.
    void setMaskNumber(const Uuid& maskID, const QString& key, double value);
    void setMaskMode(const Uuid& maskID, MaskMode mode);
    // Sets, never toggles.
    void setMaskInverted(const Uuid& maskID, bool inverted);
    // ---- Keyframe selection and dragging (bodies in KeyframeSelection.cpp)
    // Focuses the track, selects the key (additive: toggles it) and moves the playhead to it, also
    // when an additive click took it out of the selection.
    void clickKey(const TrackProp& track, const Uuid& layerID, const Uuid& keyID, bool additive);
    // Starts a drag of the selected keys of the track (or of the key alone when it is not selected):
    // one undo step "move-keys", or, copying, copies written under "copy-keys" that become the
    // selection and are dragged. Does nothing while a drag is recorded, so callers may repeat it.
    void beginKeyDrag(const TrackProp& track, const Uuid& layerID, const Uuid& keyID, bool copying);
    // Places the dragged keys `deltaPixels` (the total since the drag began) from where they started.
    void updateKeyDrag(double deltaPixels, bool snap);
    void endKeyDrag();
    // The selected keys of the focused track of the primary layer ("delete-keys"); the key selection
    // is emptied afterwards, also when the layer is locked.
    void deleteSelectedKeys();
    bool keyDragInProgress() const { return keyDragOriginal_.has_value(); }

    // ---- Keyframe interpolation, ease, value and expression (bodies in KeyframeEditing.cpp)
    void setSelectedInterpolation(KeyInterpolation mode);
    // Easy ease on the requested sides of the selected keys ("ease-side"); with neither side the
    // keys stay as they are but the step is recorded.
    void setSelectedEase(bool incoming, bool outgoing);
    // Opens the value prompt of the key with its value as text; none when the key is not found.
    void beginKeyValueEdit(const TrackProp& track, const Uuid& layerID, const Uuid& keyID);
    // Closes the prompt; writes its text ("key-value") only when the whole text reads as a finite
    // number in the C locale.
    void applyKeyValueEdit();
    // Validates the text as typed, stores it trimmed (also when invalid) or removes a blank one.
    void setTrackExpression(const TrackProp& track, const QString& text);
    // The track the graph editor shows: the focused one, else the selected transform property.
    std::optional<TrackProp> graphTrack() const;
    // The graph editor's buttons: without a key selection first selects the key at the playhead
    // (within half a frame), else the last key of the shown track.
    void easeGraph(KeyInterpolation mode);
    // The mode on `selectedKeyID` of the transform property `selectedProp` ("ease").
    void applyInterpolation(KeyInterpolation mode);

    // ---- Effect commands (bodies in EffectCommands.cpp)
    // Every edit acts on the primary layer and the first of its effects with the id; an unknown id
    // changes nothing but still records the step.
    void applyEffect(EffectKind kind);
    void removeEffect(const Uuid& effectID);
    void setEffectEnabled(const Uuid& effectID, bool on);
    // Keys the parameter at the snapped playhead when it animates, else sets its constant; never
    // clamped. Non-finite values are ignored.
    void setEffectNumber(const Uuid& effectID, const QString& key, double value);
    // Starts (one key holding the constant) or stops animating the parameter, then shows it in the
    // graph editor, also when the edit was refused.
    void toggleEffectStopwatch(const Uuid& effectID, const QString& key);
    // Keys the colour's keyed channels when it animates, else sets its constants. Non-finite
    // components are ignored.
    void setEffectColor(const Uuid& effectID, const QString& key, const RGBA& color);
    // Asks for a .cube file, loads its table into the renderer and stores its path on the effect,
    // even when the table did not load (a file fixed or put back later then applies). When it did
    // not and the path was stored, `status` says "Couldn’t read <name> as a .cube LUT: <why>."
    // with the reader's line.
    void chooseLUT(const Uuid& effectID);
    // Why a LUT effect naming `path` applies no table, or nothing when it applies one: what the
    // renderer's table cache says, reading the file when it was not tried yet or changed since.
    std::optional<CubeError> lutProblem(const std::string& path);
    // ---- Viewer tools (body in ToolChoice.cpp)
    // Makes `tool` the active one with its side effect: a hint in `status`, mask pressed while mask
    // is active turns into the ellipse, zoom steps `viewerScale` 0.25 → 0.5 → 1 → 0.25, rotate
    // reveals rotation, and type adds a "Text" layer at once (making a composition when none is
    // active).
    void useTool(EditTool tool);

    // ---- Layer timing, reveal and keyframe commands (bodies in LayerTimingCommands.cpp)
    // All work on the primary layer of the active composition and do nothing without one.
    // Moves the in point (isIn) or out point to the playhead held to 0…duration, keeping the layer
    // at least one frame long; undo key "trim", a locked layer refused.
    void trimEdge(bool isIn);
    // Cuts the primary layer at the unsnapped playhead, which must lie more than 0.01 s inside it
    // (else a hint and nothing else). The upper half is a duplicate with new ids at the same
    // position and with the same name, placed directly above and selected alone. Ignores the lock;
    // one undo step "split"; the RAM preview is emptied, since the new ids reseed randomness.
    void splitSelected();
    // Opens the primary layer in the timeline showing only `props`; the first of them in PropID
    // order becomes the selected property (none for an empty set).
    void reveal(const std::set<PropID>& props);
    // Reveals the transform properties the layer shows that have keys, or all of them when none has.
    void revealKeyframed();
    // Opens the layer and selects its first effect; "This layer has no effects." without any.
    void revealEffects();
    // Selects the layer's first mask; "This layer has no masks." without any. Does not open the layer.
    void revealMasks();
    // A linear key at `snappedTime` on each property, holding the property's value there
    // (expression included). 3D-only properties are skipped on 2D layers. One funnel edit per
    // property under "add-key", which merge into one undo step.
    void addKeys(const std::vector<PropID>& props);
    // Eases the selected key of the selected track (positionX when none); without a selected key,
    // first selects the track's key within half a frame of the playhead, if there is one.
    void easyEase();

    // ---- Project panel operations (bodies in ProjectPanelOps.cpp)
    // The panel's context-menu item for `revealFootage`.
    static constexpr const char* revealFootageTitle = "Reveal in File Manager";
    // A click on a panel token: additive toggles it, otherwise it becomes the whole selection.
    void selectProject(const QString& token, bool additive);
    // "Folder <count of all folders + 1>" inside the selected folder (which opens), selected and
    // being renamed. Undo key "folder".
    void newFolder();
    // Applies `renameBuffer`, trimmed of white space and line breaks, to the item being renamed
    // and closes the name field. An empty name only closes it; otherwise one undo step "rename",
    // recorded even when the token names nothing.
    void commitRename();
    // Every folder below `root` at any depth; `root` itself only when the stored tree loops through it.
    std::set<Uuid> descendantBins(const Uuid& root) const;
    // Files the items into `target` (none: the top level) in list order and opens the target.
    // Refused with the "can’t be moved into itself" alert, no undo step and nothing moved when the
    // target is one of the moved folders or lies below one. Unreadable tokens are skipped.
    void moveProjectTokens(const QStringList& tokens, const std::optional<Uuid>& target);
    // A drop: when the first dragged token is selected, the whole selection moves in selection
    // order; otherwise the dragged tokens.
    void dropProject(const QStringList& tokens, const std::optional<Uuid>& target);
    // Shows the footage file in the file manager; nothing for an unknown id.
    void revealFootage(const Uuid& footageID);
    // Deletes the item of the first selected token: a folder through `askDeleteFolder`, a
    // composition or footage item with one undo step "delete-project". The token leaves the
    // selection. References to the deleted item elsewhere stay as they are.
    void deleteSelectedProjectItems();
    // An empty folder is deleted at once; a non-empty one waits for confirmation.
    void askDeleteFolder(const Uuid& binID);
    // Deletes the pending folder with every folder, composition and footage item below it (undo
    // key "delete-folder"), moves the active composition to the first remaining one when it went,
    // and empties the panel's selection. Nothing when no folder is pending.
    void deleteFolderIfConfirmed();

    // ---- Command dispatcher and keyboard entry (bodies in CommandDispatch.cpp and KeyboardEntry.cpp)
    // Runs one shortcut command, then shows its title in `status` (also when the operation's own
    // precondition failed); revealFeather and revealAudio keep their own texts instead.
    void perform(CommandID command);
    // A key-down from the main window, fields as `KeyPress` holds them. Delete with keys selected
    // and no recording deletes them; while recording, the shortcut store takes every key; otherwise
    // the bound command runs. True when the key was used; an unbound key changes nothing.
    bool handleKey(std::uint16_t code, std::string_view characters, std::uint64_t flagsRaw);

    // ---- Number fields (bodies in NumberDisplay.cpp)
    // What an editable number field shows: the text typed under `key` in `fieldText` while there is
    // an entry, even an empty one, else `format(value)`.
    QString displayNumber(const QString& key, double value) const;
    // A value within 0.001 of a whole number as that whole number ("12", "0" for -0.0004), any other
    // as "%.2f" in the C locale. NaN, the infinities and magnitudes from 2^63 up, where no 64-bit
    // whole number exists, take the "%.2f" form too.
    static QString format(double value);

    // ---- Undo and redo
    // Records a snapshot of the project under the key; keeps at most the preference's undo levels
    // (removing one snapshot per push) and empties redo. Then, while the snapshots hold more than
    // `undoByteLimit` bytes of their own, drops the oldest, keeping at least the one just taken.
    void pushUndo(const QString& key);
    // Snapshots share what their edits did not change, so what one holds is estimated as what it
    // does not share with the next newer state (see unsharedBytes); the newest counts from the
    // next push on.
    static constexpr std::size_t kDefaultUndoByteLimit = std::size_t(512) << 20;
    std::size_t undoByteLimit() const { return undoByteLimit_; }
    void setUndoByteLimit(std::size_t bytes) { undoByteLimit_ = bytes; }
    // The estimated bytes the undo snapshots hold of their own.
    std::size_t undoBytes() const;
    // For edits that come in bursts (the layer edit funnel, the ease command): records a snapshot
    // unless the last one has the same key and is less than 0.45 s old; that one then counts as
    // recorded now, and redo is left alone.
    void coalesceUndo(const QString& key);
    // The render queue is no part of the history: both keep it as it stands, entries and statuses.
    void undo();
    void redo();

    // ---- Playback, RAM preview, footage import and the render queue (Playback.cpp, Import.cpp,
    // RenderQueue.cpp)
    // Starts playback of the active composition at its rate, or stops it when it runs. Tick k is
    // due at start + k ÷ rate on the state's clock, the rate being the one at the start, and each
    // tick shows the next frame. Nothing without an active composition.
    void togglePlayback();
    // Stops playback and starts a new RAM-preview build on a later turn of the event loop, one frame
    // per turn; an older build still running renders no further frame and does not finish.
    void ramPreview();
    // The composition the RAM-preview frames show; playback uses them for that one only.
    const std::optional<Uuid>& frameCacheCompID() const { return frameCacheCompID_; }
    // Asks for stills and movies and imports them from the next turn of the event loop on.
    void importFootage();
    // Imports the files in order, one per turn of the event loop: each readable one becomes a footage
    // item with a layer on top of the active composition (made first when there is none) and one
    // undo step. Ends with a viewer refresh, after which the last failure's text, if any, stays in
    // `status`. Returns at once.
    void importURLs(const QList<QUrl>& urls);
    bool importRunning() const { return importsRunning_ > 0; }
    // Asks for the movie file and queues the active composition, "waiting", in ProRes 422 HQ.
    void addToRenderQueue();
    // The codec, with the output path's extension changed to the codec's. Allowed while rendering:
    // the running export keeps its own copy.
    void setRenderCodec(const Uuid& itemID, ExportCodec codec);
    void setRenderWorkArea(const Uuid& itemID, bool useWorkArea);
    // Starts exporting the item, one frame per turn of the event loop, and returns at once. Never
    // refuses: a second render of an item already rendering starts another export.
    void renderQueued(const Uuid& itemID);
    // Exports still running.
    int rendersRunning() const { return int(renders_.size()); }
    // Hands a "done" movie to the encoder application through its URL.
    void sendToEncoder(const Uuid& itemID);

    // ---- Working state open to the application
    // Inactive while autosave is off.
    QTimer& autoSaveTimer() { return autoSaveTimer_; }
    FrameRenderer& renderer() { return *renderer_; }
    // The panels the state asks through, for views that ask for a file or folder of their own.
    FileDialogs& fileDialogs() { return *seams_.dialogs; }
    // The stores the state was built over, for the views that edit them beside it.
    PreferencesStore& preferenceStore() { return *seams_.preferences; }
    ShortcutStore& shortcutStore() { return *seams_.shortcuts; }
    ExportHooks& hooks() { return hooks_; }
    FrameCache& frameCache() { return frameCache_; }
    const std::optional<double>& valueScrubBase() const { return valueScrubBase_; }
    void setValueScrubBase(std::optional<double> v) {
        if (!v || allFinite(*v)) valueScrubBase_ = v;
    }

    // ---- Working state kept by the state's own methods, readable for tests
    const std::vector<Project>& undoStack() const { return undoStack_; }
    const std::vector<Project>& redoStack() const { return redoStack_; }
    const QString& undoKey() const { return undoKey_; }
    double undoTime() const { return undoTime_; }
    bool playTimerActive() const { return playTimer_.isActive(); }
    const Uuid& ramToken() const { return ramToken_; }

private:
    // The composition a new or opened project shows first.
    static std::optional<Uuid> firstCompositionID(const Project& project);
    void splashTick();
    void clearSelection();
    // New and open: the document, its file, its first composition at time 0, no selection, no
    // history, no RAM-preview frames; the document counts as saved.
    void replaceDocument(Project project, std::optional<QUrl> url);
    // Open without asking about unsaved changes.
    void load(const QUrl& url);
    // New and open: no undo or redo step.
    void clearHistory();
    void dropOldestUndo();
    // Undo and redo: the newest snapshot of `from`, with the current render queue, becomes the
    // project; the project goes on `to`.
    void restoreSnapshot(std::vector<Project>& from, std::vector<Project>& to);
    // After a restore: the selection keeps only what the restored active composition still holds.
    void pruneSelection();
    // The ids that name unlocked layers of the active composition; says so when some were dropped.
    std::set<Uuid> editableSelection(const std::set<Uuid>& layerIDs);
    // Every command that changes what a composition shows (new, open, undo, redo, the layer edit
    // funnel, adding, duplicating, deleting and reordering layers, precompose, import, composition
    // settings, split, key, slide and trim drags, the shy and motion-blur switches) calls this, so
    // no RAM-preview frame of the old content plays back. Playhead and work-area moves, markers,
    // opening a composition and refreshing the viewer leave the frames.
    void compositionContentChanged();
    double now() const;
    // The viewer's worker, publishing what arrives (ViewerRender.cpp).
    void startViewerWorker();

    // ---- The project's file on disk (ProjectWriter.cpp, AutoSave.cpp)
    // What the file at `url` looked like when this session last read or wrote it.
    void stampFile(const QUrl& url, const media::FileStamp& stamp);
    // Whether the file at `url` is no longer the one this session last read or wrote there; a file
    // this session never touched is expected to be missing.
    bool changedOnDisk(const QUrl& url) const;
    QString stampedPath_;
    media::FileStamp stamp_;

    // ---- Saves and opens on the documents' thread (Documents.cpp, AutoSave.cpp)
    // Starts the save of a snapshot of the project; `done` (may be empty) gets whether the file was
    // written when the outcome is published, after `status` shows `savedStatus` or the alert.
    void startSave(const QUrl& url, const QString& savedStatus, std::function<void(bool)> done);
    // The autosave of a project that goes into the autosave folder; `changed` is its own file that
    // changed on disk, if any.
    void startAutoSaveCopy(const std::optional<QUrl>& changed);
    // The later autosaves of an untitled project, over its copy.
    void rewriteAutoSaveCopy(const QUrl& copy);
    // Removes what killed autosaves left in the autosave folder, on the documents' thread.
    void sweepAutoSaveFolder();
    // The autosave copy of the untitled project shown, and its file as last written there.
    std::optional<QUrl> autoSaveCopy_;
    media::FileStamp autoSaveCopyStamp_;
    // Publishes a save that ended: the file, its stamp and the saved point when `epoch` is still
    // the document's.
    void publishSave(const QUrl& url, const Project& snapshot, std::uint64_t epoch, const media::FileStamp& stamp);
    // The Save As panel's answer, with the extension added to a bare name.
    std::optional<QUrl> askSaveAsURL();
    // Counts document replacements (New, a finished open): a save that ends after one no longer
    // speaks for the project that is shown.
    std::uint64_t documentEpoch_ = 0;
    // Counts requests to replace the document (New, open): only the newest open is shown.
    std::uint64_t documentRequest_ = 0;
    // The status an open's "Opening…" text replaced, while an open runs.
    std::optional<QString> statusBeforeOpen_;
    // An autosave came while saves or opens were in flight; it runs when they are published.
    bool autoSaveDue_ = false;
    // Saves and autosaves whose outcome is not published yet.
    int savesInFlight_ = 0;

    AppSeams seams_;

    // Published fields 1-55.

    // Working fields 56-81.
    QTimer autoSaveTimer_;
    std::unique_ptr<FrameRenderer> renderer_;
    ExportHooks hooks_;
    QTimer playTimer_;
    std::vector<Project> undoStack_;           // oldest first
    std::vector<Project> redoStack_;           // oldest first
    std::vector<std::size_t> undoStackBytes_;  // beside undoStack_: each snapshot's own bytes
    std::size_t undoByteLimit_ = kDefaultUndoByteLimit;
    QString undoKey_;
    // The distant past: long before any clock reading, also for a clock that starts at 0.
    double undoTime_ = -std::numeric_limits<double>::infinity();
    FrameCache frameCache_;
    double scrubOrigin_ = 0;
    double scrubIn_ = 0;
    double scrubOut_ = 0;
    double scrubStart_ = 0;
    double scrubX_ = 0;
    double scrubY_ = 0;
    std::vector<MaskPoint> penPoints_;
    std::optional<Uuid> penLayerID_;
    std::optional<Vec2> shapeDragStart_;
    std::optional<Vec2> shapeDragEnd_;
    std::optional<Uuid> keyDragLayer_;
    std::optional<TrackProp> keyDragProp_;
    std::set<Uuid> keyDragIDs_;
    std::optional<AnimProp1> keyDragOriginal_;
    std::optional<double> valueScrubBase_;
    Uuid ramToken_ = Uuid::random();

    // ---- Playback, RAM preview, import and render queue
    struct RamBuild;
    struct ImportRun;
    struct RenderRun;
    // `run` is the playback the tick was queued for; a tick of a stopped or older run does nothing.
    void playbackTick(std::uint64_t run);
    // Starts the single-shot timer for the next tick due on the playback schedule.
    void schedulePlaybackTick();
    void buildRAM(RamBuild build);
    void finishRAM(const RamBuild& build);
    void importNext(std::shared_ptr<ImportRun> run);
    // One file: its probe, then item, undo step and layer together. What the user must still see
    // after the import, if anything: why the file failed, or where a movie cut short ends.
    std::optional<QString> importFile(const QUrl& url);
    void commitImport(const FootageItem& item);
    void queueRenderStep(const std::shared_ptr<RenderRun>& run);
    void renderStep(std::shared_ptr<RenderRun> run);
    void endRender(const std::shared_ptr<RenderRun>& run, std::optional<QString> failure);
    // One change of the project: the edit on the queue entry with the id. False when there is none.
    bool editItem(const Uuid& itemID, const std::function<void(RenderItem&)>& edit);
    // An item saved or recorded while "rendering" whose export is not running here becomes "failed":
    // nothing would ever end it otherwise. For documents coming in (open, undo, redo).
    void settleOrphanRenders(Project& project) const;
    std::optional<Uuid> frameCacheCompID_;
    int importsRunning_ = 0;

    // The playback schedule: its start on the state's clock, its rate, the ticks due so far and
    // the run the ticks belong to.
    double playStart_ = 0;
    double playFps_ = 1;
    double playTicks_ = 0;
    std::uint64_t playRun_ = 0;

    // The splash clock: its start on the state's clock and its 50 ms timer.
    double splashStart_ = 0;
    QTimer splashTimer_;

    // ---- Timeline drags and viewer tools
    struct MaskPointHit {
        Uuid maskID;
        Uuid pointID;
        double x = 0;
        double y = 0;
    };
    // The layer a drag of that kind changes: the id of slide, trims and moveLayer.
    static std::optional<Uuid> scrubbedLayerID(const Scrub& kind);
    // A pen-mask vertex of the primary layer within the pick radius of the composition point.
    std::optional<MaskPointHit> hitMaskPoint(const Vec2& point, const Composition& comp) const;
    // The topmost visible layer with content under the composition point, locked or not.
    std::optional<Layer> hitLayer(const Vec2& point, const Composition& comp) const;
    void moveVertex(const Scrub& drag, const Vec2& point);
    void moveLayer(const Uuid& layerID, const Vec2& point, const Vec2& start, const Composition& comp);
    void addPenPoint(const Vec2& point, const Composition& comp);
    void commitShapeDrag(ShapeItemKind kind, const Vec2& start, const Vec2& end, const Composition& comp);
    // ---- Camera, light, text, shape and mask commands (helper in CameraLight.cpp)
    // The funnel on the primary layer under the undo key, without lock exemption; nothing without
    // a primary layer.
    void editPrimaryLayer(const QString& undoKey, const LayerEdit& edit);
    // ---- Layer timing, reveal and keyframe commands

    // Last, so that running exports end before the renderer and the hooks they use.
    std::vector<std::shared_ptr<RenderRun>> renders_;
    // Stopped and joined first thing in the destructor.
    std::unique_ptr<ViewerRenderWorker> viewerWorker_;
    // Joined in the destructor after running every job posted, so a save in flight is not lost.
    std::unique_ptr<DocumentWorker> documentWorker_;

    // ---- Keyframe and effect commands: private helpers
    // True when the active composition holds the layer and it is locked.
    bool layerLockedInActiveComp(const Uuid& layerID) const;
    // Writes a dragged track back without an undo step (the drag took its own).
    void assignTrack(const TrackProp& track, const Uuid& layerID, AnimProp1 value);
    // Runs the edit on the first effect of the primary layer with the id, through the funnel.
    bool updateEffect(const Uuid& effectID, const QString& undoKey, const std::function<void(EffectInstance&)>& edit);
};

}  // namespace kavren
