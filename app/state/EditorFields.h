#pragma once

// The editor state's published fields: each is read through its getter and assigned through its
// setter, which emits `changed` with the field, equal value or not, so a view repaints what it
// shows and nothing else. The commands that change them live in AppState.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>

#include "app/state/AppPhase.h"
#include "app/state/CompSettingsDraft.h"
#include "app/state/EditTool.h"
#include "app/state/FiniteGuard.h"
#include "app/state/LayerDrafts.h"
#include "app/state/ProjectSelection.h"
#include "app/state/ProjectSort.h"
#include "app/state/Scrub.h"
#include "app/state/SideTab.h"
#include "model/core/Uuid.h"
#include "model/project/Project.h"
#include "model/project/PropID.h"
#include "model/project/Tracks.h"

namespace kavren {

// The effect parameter the graph editor shows: the effect's id and the parameter's key.
using GraphEffect = std::pair<Uuid, std::string>;

class EditorFields : public QObject {
    Q_OBJECT

public:
    // The published fields, in declaration order. Every assignment through a setter emits
    // `changed` with its field, equal value or not.
    enum class Field {
        phase,
        splashProgress,
        splashStatus,
        project,
        fileURL,
        activeCompID,
        currentTime,
        selectedLayerIDs,
        primaryLayerID,
        expandedLayerIDs,
        selectedProp,
        selectedEffectID,
        selectedMaskID,
        selectedKeyID,
        selectedKeyIDs,
        trackFocus,
        keyValuePrompt,
        graphEffect,
        pixelsPerSecond,
        viewerScale,
        isPlaying,
        viewerImage,
        status,
        errorMessage,
        ramProgress,
        sideTab,
        showCompSettings,
        compSettingsAreNew,
        showAbout,
        fieldText,
        expressionError,
        compDraft,
        showShortcuts,
        showPreferences,
        showSolidSettings,
        showLightSettings,
        showCameraSettings,
        solidDraft,
        lightDraft,
        cameraDraft,
        confirmFolderDelete,
        editTool,
        propertyFilter,
        maximizedPanel,
        projectSearch,
        projectSort,
        projectSortAscending,
        selectedProjectIDs,
        expandedBins,
        renamingProjectID,
        renameBuffer,
        folderPendingDelete,
        // Field 62 of the state; the working fields between keep no signal.
        scrub,
        // Derived from the project: published only when it flips.
        modified,
    };
    Q_ENUM(Field)

    AppPhase phase() const { return phase_; }
    void setPhase(AppPhase v) { publish(phase_, v, Field::phase); }
    double splashProgress() const { return splashProgress_; }
    void setSplashProgress(double v) { publishFinite(splashProgress_, v, Field::splashProgress); }
    const QString& splashStatus() const { return splashStatus_; }
    void setSplashStatus(const QString& v) { publish(splashStatus_, v, Field::splashStatus); }
    const Project& project() const { return project_; }
    // Then `modified`, when the comparison with the saved project flips, and the playhead, when
    // the active composition no longer reaches it.
    void setProject(Project v) {
        publish(project_, std::move(v), Field::project);
        publishModified(!(project_ == savedProject_));
        holdPlayheadInActiveComp();
    }
    const std::optional<QUrl>& fileURL() const { return fileURL_; }
    void setFileURL(std::optional<QUrl> v) { publish(fileURL_, std::move(v), Field::fileURL); }
    const std::optional<Uuid>& activeCompID() const { return activeCompID_; }
    // Then the playhead, when the composition made active is shorter than its time.
    void setActiveCompID(std::optional<Uuid> v) {
        publish(activeCompID_, v, Field::activeCompID);
        holdPlayheadInActiveComp();
    }
    double currentTime() const { return currentTime_; }
    // The field alone; `setCurrentTime` is the playhead command with its own rules.
    void assignCurrentTime(double v) { publishFinite(currentTime_, v, Field::currentTime); }
    const std::set<Uuid>& selectedLayerIDs() const { return selectedLayerIDs_; }
    void setSelectedLayerIDs(std::set<Uuid> v) { publish(selectedLayerIDs_, std::move(v), Field::selectedLayerIDs); }
    const std::optional<Uuid>& primaryLayerID() const { return primaryLayerID_; }
    void setPrimaryLayerID(std::optional<Uuid> v) { publish(primaryLayerID_, v, Field::primaryLayerID); }
    const std::set<Uuid>& expandedLayerIDs() const { return expandedLayerIDs_; }
    void setExpandedLayerIDs(std::set<Uuid> v) { publish(expandedLayerIDs_, std::move(v), Field::expandedLayerIDs); }
    const std::optional<PropID>& selectedProp() const { return selectedProp_; }
    void setSelectedProp(std::optional<PropID> v) { publish(selectedProp_, v, Field::selectedProp); }
    const std::optional<Uuid>& selectedEffectID() const { return selectedEffectID_; }
    void setSelectedEffectID(std::optional<Uuid> v) { publish(selectedEffectID_, v, Field::selectedEffectID); }
    const std::optional<Uuid>& selectedMaskID() const { return selectedMaskID_; }
    void setSelectedMaskID(std::optional<Uuid> v) { publish(selectedMaskID_, v, Field::selectedMaskID); }
    const std::optional<Uuid>& selectedKeyID() const { return selectedKeyID_; }
    void setSelectedKeyID(std::optional<Uuid> v) { publish(selectedKeyID_, v, Field::selectedKeyID); }
    const std::set<Uuid>& selectedKeyIDs() const { return selectedKeyIDs_; }
    void setSelectedKeyIDs(std::set<Uuid> v) { publish(selectedKeyIDs_, std::move(v), Field::selectedKeyIDs); }
    const std::optional<TrackProp>& trackFocus() const { return trackFocus_; }
    void setTrackFocus(std::optional<TrackProp> v) { publish(trackFocus_, v, Field::trackFocus); }
    const std::optional<KeyValuePrompt>& keyValuePrompt() const { return keyValuePrompt_; }
    void setKeyValuePrompt(std::optional<KeyValuePrompt> v) {
        publish(keyValuePrompt_, std::move(v), Field::keyValuePrompt);
    }
    const std::optional<GraphEffect>& graphEffect() const { return graphEffect_; }
    void setGraphEffect(std::optional<GraphEffect> v) { publish(graphEffect_, std::move(v), Field::graphEffect); }
    double pixelsPerSecond() const { return pixelsPerSecond_; }
    void setPixelsPerSecond(double v) { publishFinite(pixelsPerSecond_, v, Field::pixelsPerSecond); }
    double viewerScale() const { return viewerScale_; }
    void setViewerScale(double v) { publishFinite(viewerScale_, v, Field::viewerScale); }
    bool isPlaying() const { return isPlaying_; }
    void setIsPlaying(bool v) { publish(isPlaying_, v, Field::isPlaying); }
    // A null image until the first frame is rendered.
    const QImage& viewerImage() const { return viewerImage_; }
    void setViewerImage(QImage v) { publish(viewerImage_, std::move(v), Field::viewerImage); }
    const QString& status() const { return status_; }
    const std::optional<QString>& errorMessage() const { return errorMessage_; }
    void setErrorMessage(std::optional<QString> v) { publish(errorMessage_, std::move(v), Field::errorMessage); }
    const std::optional<double>& ramProgress() const { return ramProgress_; }
    void setRamProgress(std::optional<double> v) {
        if (v && !allFinite(*v)) return;
        publish(ramProgress_, v, Field::ramProgress);
    }
    SideTab sideTab() const { return sideTab_; }
    void setSideTab(SideTab v) { publish(sideTab_, v, Field::sideTab); }
    bool showCompSettings() const { return showCompSettings_; }
    void setShowCompSettings(bool v) { publish(showCompSettings_, v, Field::showCompSettings); }
    bool compSettingsAreNew() const { return compSettingsAreNew_; }
    void setCompSettingsAreNew(bool v) { publish(compSettingsAreNew_, v, Field::compSettingsAreNew); }
    bool showAbout() const { return showAbout_; }
    void setShowAbout(bool v) { publish(showAbout_, v, Field::showAbout); }
    const std::map<QString, QString>& fieldText() const { return fieldText_; }
    void setFieldText(std::map<QString, QString> v) { publish(fieldText_, std::move(v), Field::fieldText); }
    const std::optional<QString>& expressionError() const { return expressionError_; }
    void setExpressionError(std::optional<QString> v) {
        publish(expressionError_, std::move(v), Field::expressionError);
    }
    const CompSettingsDraft& compDraft() const { return compDraft_; }
    // A draft holding a NaN or infinite number is refused whole.
    void setCompDraft(CompSettingsDraft v) {
        if (!allFinite(v.aspect, v.pixelAspect, v.fps, v.shutterAngle, v.shutterPhase, v.background.r, v.background.g,
                       v.background.b, v.background.a))
            return;
        publish(compDraft_, std::move(v), Field::compDraft);
    }
    bool showShortcuts() const { return showShortcuts_; }
    void setShowShortcuts(bool v) { publish(showShortcuts_, v, Field::showShortcuts); }
    bool showPreferences() const { return showPreferences_; }
    void setShowPreferences(bool v) { publish(showPreferences_, v, Field::showPreferences); }
    bool showSolidSettings() const { return showSolidSettings_; }
    void setShowSolidSettings(bool v) { publish(showSolidSettings_, v, Field::showSolidSettings); }
    bool showLightSettings() const { return showLightSettings_; }
    void setShowLightSettings(bool v) { publish(showLightSettings_, v, Field::showLightSettings); }
    bool showCameraSettings() const { return showCameraSettings_; }
    void setShowCameraSettings(bool v) { publish(showCameraSettings_, v, Field::showCameraSettings); }
    // The three layer drafts refuse a NaN or infinite number whole, as the composition draft does.
    const SolidDraft& solidDraft() const { return solidDraft_; }
    void setSolidDraft(SolidDraft v) {
        if (!allFinite(v.pixelAspect, v.color.r, v.color.g, v.color.b, v.color.a)) return;
        publish(solidDraft_, std::move(v), Field::solidDraft);
    }
    const LightDraft& lightDraft() const { return lightDraft_; }
    void setLightDraft(LightDraft v) {
        if (!allFinite(v.color.r, v.color.g, v.color.b, v.color.a)) return;
        publish(lightDraft_, std::move(v), Field::lightDraft);
    }
    const CameraDraft& cameraDraft() const { return cameraDraft_; }
    void setCameraDraft(CameraDraft v) {
        if (!allFinite(v.lens)) return;
        publish(cameraDraft_, std::move(v), Field::cameraDraft);
    }
    bool confirmFolderDelete() const { return confirmFolderDelete_; }
    void setConfirmFolderDelete(bool v) { publish(confirmFolderDelete_, v, Field::confirmFolderDelete); }
    EditTool editTool() const { return editTool_; }
    void setEditTool(EditTool v) { publish(editTool_, v, Field::editTool); }
    // None shows every property.
    const std::optional<std::set<PropID>>& propertyFilter() const { return propertyFilter_; }
    void setPropertyFilter(std::optional<std::set<PropID>> v) {
        publish(propertyFilter_, std::move(v), Field::propertyFilter);
    }
    const std::optional<QString>& maximizedPanel() const { return maximizedPanel_; }
    void setMaximizedPanel(std::optional<QString> v) { publish(maximizedPanel_, std::move(v), Field::maximizedPanel); }
    const QString& projectSearch() const { return projectSearch_; }
    void setProjectSearch(const QString& v) { publish(projectSearch_, v, Field::projectSearch); }
    ProjectSort projectSort() const { return projectSort_; }
    void setProjectSort(ProjectSort v) { publish(projectSort_, v, Field::projectSort); }
    bool projectSortAscending() const { return projectSortAscending_; }
    void setProjectSortAscending(bool v) { publish(projectSortAscending_, v, Field::projectSortAscending); }
    const ProjectSelection& selectedProjectIDs() const { return selectedProjectIDs_; }
    void setSelectedProjectIDs(ProjectSelection v) {
        publish(selectedProjectIDs_, std::move(v), Field::selectedProjectIDs);
    }
    const std::set<Uuid>& expandedBins() const { return expandedBins_; }
    void setExpandedBins(std::set<Uuid> v) { publish(expandedBins_, std::move(v), Field::expandedBins); }
    const std::optional<QString>& renamingProjectID() const { return renamingProjectID_; }
    void setRenamingProjectID(std::optional<QString> v) {
        publish(renamingProjectID_, std::move(v), Field::renamingProjectID);
    }
    const QString& renameBuffer() const { return renameBuffer_; }
    void setRenameBuffer(const QString& v) { publish(renameBuffer_, v, Field::renameBuffer); }
    const std::optional<Uuid>& folderPendingDelete() const { return folderPendingDelete_; }
    void setFolderPendingDelete(std::optional<Uuid> v) { publish(folderPendingDelete_, v, Field::folderPendingDelete); }

    // None between drags; the timeline ends its drag by setting none.
    const std::optional<Scrub>& scrub() const { return scrub_; }
    void setScrub(std::optional<Scrub> v) { publish(scrub_, v, Field::scrub); }

    // Whether the project differs from what was last opened, saved or started new: a comparison
    // with a copy of that project, so undoing back to it reads as unmodified again. `changed`
    // carries it only when the answer flips.
    bool isModified() const { return modified_; }

Q_SIGNALS:
    void changed(kavren::EditorFields::Field field);

protected:
    explicit EditorFields(QObject* parent) : QObject(parent) {}

    template <class T, class V>
    void publish(T& slot, V&& value, Field field) {
        slot = std::forward<V>(value);
        Q_EMIT changed(field);
    }
    void publishFinite(double& slot, double value, Field field) {
        if (allFinite(value)) publish(slot, value, field);
    }
    void publishModified(bool v) {
        if (v != modified_) publish(modified_, v, Field::modified);
    }
    // A playhead past the end of the active composition, left there by whatever shortened it (the
    // settings sheet, an undo or redo, an opened file) or made a shorter one active, moves to the
    // composition's last frame. A playhead at the end itself, where End puts it, stays.
    void holdPlayheadInActiveComp();
    // The snapshot is what was saved, the project as it stood when the save began; edits made
    // since keep the project modified.
    void markSaved(Project snapshot) {
        savedProject_ = std::move(snapshot);
        publishModified(!(project_ == savedProject_));
    }

    AppPhase phase_ = AppPhase::splash;
    double splashProgress_ = 0;
    QString splashStatus_ = QStringLiteral("Loading the project");
    Project project_;
    std::optional<QUrl> fileURL_;
    std::optional<Uuid> activeCompID_;
    double currentTime_ = 0;
    std::set<Uuid> selectedLayerIDs_;
    std::optional<Uuid> primaryLayerID_;
    std::set<Uuid> expandedLayerIDs_;
    std::optional<PropID> selectedProp_;
    std::optional<Uuid> selectedEffectID_;
    std::optional<Uuid> selectedMaskID_;
    std::optional<Uuid> selectedKeyID_;
    std::set<Uuid> selectedKeyIDs_;
    std::optional<TrackProp> trackFocus_;
    std::optional<KeyValuePrompt> keyValuePrompt_;
    std::optional<GraphEffect> graphEffect_;
    double pixelsPerSecond_ = 90;
    double viewerScale_ = 0.5;
    bool isPlaying_ = false;
    QImage viewerImage_;
    QString status_ = QStringLiteral("Ready");
    std::optional<QString> errorMessage_;
    std::optional<double> ramProgress_;
    SideTab sideTab_ = SideTab::graph;
    bool showCompSettings_ = false;
    bool compSettingsAreNew_ = false;
    bool showAbout_ = false;
    std::map<QString, QString> fieldText_;
    std::optional<QString> expressionError_;
    CompSettingsDraft compDraft_;
    bool showShortcuts_ = false;
    bool showPreferences_ = false;
    bool showSolidSettings_ = false;
    bool showLightSettings_ = false;
    bool showCameraSettings_ = false;
    SolidDraft solidDraft_;
    LightDraft lightDraft_;
    CameraDraft cameraDraft_;
    bool confirmFolderDelete_ = false;
    EditTool editTool_ = EditTool::selection;
    std::optional<std::set<PropID>> propertyFilter_;
    std::optional<QString> maximizedPanel_;
    QString projectSearch_;
    ProjectSort projectSort_ = ProjectSort::name;
    bool projectSortAscending_ = true;
    ProjectSelection selectedProjectIDs_;
    std::set<Uuid> expandedBins_;
    std::optional<QString> renamingProjectID_;
    QString renameBuffer_;
    std::optional<Uuid> folderPendingDelete_;
    std::optional<Scrub> scrub_;
    bool modified_ = false;
    // What `modified` compares the project with: the project as last opened, saved or started new.
    Project savedProject_;
};

}  // namespace kavren
