/*
 * Shows and hides the desk's hint objects, with a delay on showing and none on hiding. An open
 * method schedules a show method by its registered name; that method goes through showHint, which
 * clears overlapping hints first. The matching close method cancels by the same name and hides the
 * object. Entering the computer view or the scope closes the stamp, drop and document hints, and
 * leaving rebuilds them from what the desk controller reports as held.
 */
#include "game/desk/tips_managers_for_desk.h"

#include "engine/object.h"
#include "engine/ui.h"
#include "game/desk/player_desk_controller.h"
#include "game/show_hide.h"

namespace game {

engine::Ref<TipsManagersForDesk> TipsManagersForDesk::Instance;

void TipsManagersForDesk::describe(engine::TypeBuilder<TipsManagersForDesk>& t) {
    t.field("stamptips", &TipsManagersForDesk::stamptips);
    t.field("dropItemTips", &TipsManagersForDesk::dropItemTips);
    t.field("documentsTips", &TipsManagersForDesk::documentsTips);
    t.field("auditModeButton", &TipsManagersForDesk::auditModeButton);
    t.field("dragDocumentsTips", &TipsManagersForDesk::dragDocumentsTips);
    t.field("exitComputerTips", &TipsManagersForDesk::exitComputerTips);
    t.field("exitSniperTips", &TipsManagersForDesk::exitSniperTips);
    t.field("graphicRaycasterMainCanvas", &TipsManagersForDesk::graphicRaycasterMainCanvas);
    t.field("playerDeskController", &TipsManagersForDesk::playerDeskController);
    t.method("OpenStampTips", &TipsManagersForDesk::OpenStampTips);
    t.method("OpenDropItemTips", &TipsManagersForDesk::OpenDropItemTips);
    t.method("OpenDocumantTips", &TipsManagersForDesk::OpenDocumantTips);
    t.method("CloseStampTips", &TipsManagersForDesk::CloseStampTips);
    t.method("CloseDropItemTips", &TipsManagersForDesk::CloseDropItemTips);
    t.method("CloseDocumantTips", &TipsManagersForDesk::CloseDocumantTips);
    t.method("OpenPcTips", &TipsManagersForDesk::OpenPcTips);
    t.method("ClosePcTips", &TipsManagersForDesk::ClosePcTips);
    t.method("OpenSniperTips", &TipsManagersForDesk::OpenSniperTips);
    t.method("CloseSniperTips", &TipsManagersForDesk::CloseSniperTips);
    t.method("OpenDragDocumantTips", &TipsManagersForDesk::OpenDragDocumantTips);
    t.method("CloseDragDocumantTips", &TipsManagersForDesk::CloseDragDocumantTips);
    // These six names are the strings given to invoke and cancelInvoke below, so a name must be
    // changed in all of those places together.
    t.method("openStampTips_", &TipsManagersForDesk::openStampTips_);
    t.method("opendropitem", &TipsManagersForDesk::opendropitem);
    t.method("opendocumant", &TipsManagersForDesk::opendocumant);
    t.method("_openpctips", &TipsManagersForDesk::_openpctips);
    t.method("_opensnipertips", &TipsManagersForDesk::_opensnipertips);
    t.method("openDragdocumant", &TipsManagersForDesk::openDragdocumant);
}
ENGINE_COMPONENT(TipsManagersForDesk);

void TipsManagersForDesk::Start() { Instance = this; }

// Requests at 0 s and 1 s run openStampTips_ at 1.5 s and 2.5 s; the second run again hides any
// overlapping hint that appeared in between.
void TipsManagersForDesk::OpenStampTips() { invoke("openStampTips_", kShowSeconds); }
void TipsManagersForDesk::OpenDropItemTips() { invoke("opendropitem", kShowSeconds); }
void TipsManagersForDesk::OpenDocumantTips() { invoke("opendocumant", kShowSeconds); }
void TipsManagersForDesk::OpenDragDocumantTips() { invoke("openDragdocumant", kDragShowSeconds); }

void TipsManagersForDesk::CloseStampTips() {
    // Hiding alone is not enough: a show still pending would bring the hint back up to 1.5 s after
    // the close.
    cancelInvoke("openStampTips_");
    setShown(stamptips, false);
}

void TipsManagersForDesk::CloseDropItemTips() {
    cancelInvoke("opendropitem");
    setShown(dropItemTips, false);
}

// Closes both objects because opendocumant shows both under a single pending call.
void TipsManagersForDesk::CloseDocumantTips() {
    cancelInvoke("opendocumant");
    setShown(auditModeButton, false);
    setShown(documentsTips, false);
}

void TipsManagersForDesk::CloseDragDocumantTips() {
    cancelInvoke("openDragdocumant");
    setShown(dragDocumentsTips, false);
}

void TipsManagersForDesk::OpenPcTips() {
    // Cancels the pending hand hints too; otherwise one could appear during the close-up and hide
    // the exit hint if they share a place.
    closeHandTips();
    invoke("_openpctips", kShowSeconds);
    // Takes effect at once, while the exit hint is still waiting out its 1.5 s.
    setMainCanvasPointer(false);
}

void TipsManagersForDesk::ClosePcTips() {
    cancelInvoke("_openpctips");
    setShown(exitComputerTips, false);
    // The hand hints return through the normal delay: leaving the view at 20 s shows them at 21.5
    // s.
    reopenHandTips();
    setMainCanvasPointer(true);
}

// Unlike the computer view, the scope leaves the main canvas's pointer setting alone.
void TipsManagersForDesk::OpenSniperTips() {
    closeHandTips();
    invoke("_opensnipertips", kShowSeconds);
}

void TipsManagersForDesk::CloseSniperTips() {
    cancelInvoke("_opensnipertips");
    setShown(exitSniperTips, false);
    reopenHandTips();
}

void TipsManagersForDesk::openStampTips_() { showHint(stamptips); }
void TipsManagersForDesk::opendropitem() { showHint(dropItemTips); }
// The two objects need separate places on screen, because the second showHint call hides
// documentsTips if their rectangles overlap.
void TipsManagersForDesk::opendocumant() {
    showHint(documentsTips);
    showHint(auditModeButton);
}
void TipsManagersForDesk::_openpctips() { showHint(exitComputerTips); }
void TipsManagersForDesk::_opensnipertips() { showHint(exitSniperTips); }
void TipsManagersForDesk::openDragdocumant() { showHint(dragDocumentsTips); }

// Two hint lines drawn over each other read as neither: a hint that shows hides every other
// hint laid out on its place, so the newest one is the one read. A hint without a layout of
// its own has no place to share.
void TipsManagersForDesk::showHint(const engine::ObjectRef& hint) {
    engine::GameObject* shown = hint.get();
    // An absent hint ends the call before any other hint is hidden.
    if (!shown) return;
    if (shown->getComponent<engine::UIRect>()) {
        const engine::Rect place = engine::uiRectOf(*shown);
        // A new hint object must be added to this list, or it will stay visible beneath a later
        // hint on its place.
        for (const engine::ObjectRef* other :
             {&stamptips, &dropItemTips, &documentsTips, &auditModeButton, &dragDocumentsTips,
              &exitComputerTips, &exitSniperTips}) {
            engine::GameObject* o = other->get();
            // The hint itself is skipped, since its rectangle would match its own place. Hiding
            // another hint here does not cancel its pending shows, so it can still come back when
            // one of them runs.
            if (o && o != shown && o->activeSelf() && o->getComponent<engine::UIRect>() &&
                engine::uiRectOf(*o).overlaps(place))
                o->setActive(false);
        }
    }
    shown->setActive(true);
}

// The drag hint is left out and depends on its own open and close calls.
void TipsManagersForDesk::closeHandTips() {
    CloseStampTips();
    CloseDropItemTips();
    CloseDocumantTips();
}

// Reads the hands at the moment of leaving, so something put down in the meantime gets no hint.
void TipsManagersForDesk::reopenHandTips() {
    const PlayerDeskController* desk = playerDeskController.get();
    if (!desk) return;
    // Other names, including an empty one, reopen neither stamp hint.
    if (desk->movingStampName == "approved" || desk->movingStampName == "denied") {
        OpenStampTips();
        OpenDropItemTips();
    }
    // Tested separately from the stamp; either object reference is enough.
    if (desk->movingObj || desk->movingObj2) OpenDocumantTips();
}

void TipsManagersForDesk::setMainCanvasPointer(bool receives) {
    if (engine::Canvas* canvas = graphicRaycasterMainCanvas.get())
        canvas->receivesPointer = receives;
}

}  // namespace game
