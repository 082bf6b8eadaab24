// The desk's fixed hint objects: what to do with a held stamp, a held document, a document that
// can be dragged, the computer's close-up view and the sniper scope. Each open request shows its
// hint after a short delay (1.5 s; the drag hint 0.5 s); every close hides it at once and
// cancels the pending shows, so a hint closed within its delay never appears. A later open while
// a show is pending adds another pending show and does not postpone the first.
//
// A hint that shows hides the other hints drawn on the same place: one line per place, the
// newest winning.
//
// One per game scene, reached through Instance (the last one to start). The hint objects are
// scene content that this component only shows and hides.
#pragma once

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace engine {
class Canvas;
}

namespace game {

class PlayerDeskController;

class TipsManagersForDesk : public engine::Behaviour {
public:
    // The last manager to start; reads as absent once it is destroyed.
    static engine::Ref<TipsManagersForDesk> Instance;

    static constexpr float kShowSeconds = 1.5f;
    static constexpr float kDragShowSeconds = 0.5f;

    engine::ObjectRef stamptips;          // while a stamp is held
    engine::ObjectRef dropItemTips;       // while a stamp is held: how to put it down
    engine::ObjectRef documentsTips;      // while a document is held
    engine::ObjectRef auditModeButton;    // the "supervision" button, with documentsTips
    engine::ObjectRef dragDocumentsTips;  // while the desk ray rests on a draggable
    engine::ObjectRef exitComputerTips;   // in the computer's close-up view
    engine::ObjectRef exitSniperTips;     // while the sniper scope is up
    // The main screen canvas; it ignores the pointer while the close-up view is open.
    engine::Ref<engine::Canvas> graphicRaycasterMainCanvas;
    engine::Ref<PlayerDeskController> playerDeskController;  // what the hands hold

    void OpenStampTips();
    void OpenDropItemTips();
    void OpenDocumantTips();
    void CloseStampTips();
    void CloseDropItemTips();
    void CloseDocumantTips();
    void OpenPcTips();
    void ClosePcTips();
    void OpenSniperTips();
    void CloseSniperTips();
    void OpenDragDocumantTips();
    void CloseDragDocumantTips();

    // The delayed shows.
    void openStampTips_();
    void opendropitem();
    void opendocumant();
    void _openpctips();
    void _opensnipertips();
    void openDragdocumant();

    static void describe(engine::TypeBuilder<TipsManagersForDesk>& t);

protected:
    void Start() override;

private:
    // After the close-up view or the scope: the hints of what the hands still hold.
    void reopenHandTips();
    void closeHandTips();
    void setMainCanvasPointer(bool receives);
    void showHint(const engine::ObjectRef& hint);
};

}  // namespace game
