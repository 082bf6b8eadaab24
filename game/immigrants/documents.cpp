/*
 * Keeps the text labels of six kinds of paper in step with their data and records the stamp on a
 * passport. On each Update a paper passes its strings through one shared helper to its labels;
 * nothing is read back from a label. The describe functions give the type registry the names of
 * fields and methods, and the macros at the end register the classes. The stamp is held in two
 * flags of the passport, which the dragging code reads to decide whether the passport may be
 * handed over and with what result.
 */
#include "game/immigrants/documents.h"

#include "engine/ui.h"

namespace game {

namespace {

// The label shows the data exactly; a document without that label is left alone.
void show(const TextRef& label, const std::string& data) {
    // The reference is resolved anew on each call and tested before use. An empty string is copied
    // like any other, so it blanks the label.
    if (engine::Text* text = label.get()) text->text = data;
}

}  // namespace

// Both flags are written so that a second stamp replaces the first: Denied and then Approved
// leaves approved true and denied false. DragDropScript tests approved first, so a flag left over
// from an earlier stamp could change the decision.
void Passport::Approved() {
    approved = true;
    denied = false;
}

// Clearing approved is essential, because GiveTargetObject looks at denied only when approved is
// false.
void Passport::Denied() {
    approved = false;
    denied = true;
}

// Copying without a check for changes means that a string altered during play reaches its label at
// the next Update, and text put into a label from elsewhere is overwritten.
void Passport::Update() {
    show(nameText, _name);
    show(genderText, _gender);
    show(expDateText, _expDate);
    show(countryText, _country);
    show(passportText, _passportNumber);
}

// The quoted names are plain strings that the compiler cannot check against the members, so
// renaming a member does not rename its entry.
void Passport::describe(engine::TypeBuilder<Passport>& t) {
    t.field("approved", &Passport::approved);
    t.field("denied", &Passport::denied);
    t.field("_name", &Passport::_name);
    t.field("_gender", &Passport::_gender);
    t.field("_expDate", &Passport::_expDate);
    t.field("_country", &Passport::_country);
    t.field("_passportNumber", &Passport::_passportNumber);
    t.field("photoIsYours", &Passport::photoIsYours);
    t.field("nameText", &Passport::nameText);
    t.field("genderText", &Passport::genderText);
    t.field("expDateText", &Passport::expDateText);
    t.field("countryText", &Passport::countryText);
    t.field("passportText", &Passport::passportText);
    t.method("Approved", &Passport::Approved);
    t.method("Denied", &Passport::Denied);
}

void EntryPermit::Update() {
    show(nameText, _name);
    show(passportNumberText, _passportNumber);
    show(purposeText, _purpose);
    show(expDateText, _expDate);
}

void EntryPermit::describe(engine::TypeBuilder<EntryPermit>& t) {
    t.field("nameText", &EntryPermit::nameText);
    t.field("passportNumberText", &EntryPermit::passportNumberText);
    t.field("purposeText", &EntryPermit::purposeText);
    t.field("expDateText", &EntryPermit::expDateText);
    t.field("_name", &EntryPermit::_name);
    t.field("_passportNumber", &EntryPermit::_passportNumber);
    t.field("_purpose", &EntryPermit::_purpose);
    t.field("_expDate", &EntryPermit::_expDate);
}

void WorkPermit::Update() {
    show(nameText, _name);
    show(jobText, _job);
    // The validity is shown as it stands and is not compared with a date here.
    show(dateOfValidityText, _validity);
}

void WorkPermit::describe(engine::TypeBuilder<WorkPermit>& t) {
    t.field("nameText", &WorkPermit::nameText);
    t.field("jobText", &WorkPermit::jobText);
    t.field("dateOfValidityText", &WorkPermit::dateOfValidityText);
    t.field("_name", &WorkPermit::_name);
    t.field("_job", &WorkPermit::_job);
    t.field("_validity", &WorkPermit::_validity);
}

void DiplomatPermit::Update() {
    show(nameText, _name);
    show(passportNumberText, _passportNumber);
    show(countryText, _country);
    show(expDateText, _expDate);
}

void DiplomatPermit::describe(engine::TypeBuilder<DiplomatPermit>& t) {
    t.field("nameText", &DiplomatPermit::nameText);
    t.field("passportNumberText", &DiplomatPermit::passportNumberText);
    t.field("countryText", &DiplomatPermit::countryText);
    t.field("expDateText", &DiplomatPermit::expDateText);
    // Registered as data only: Update has no label for it.
    t.field("photoIsYours", &DiplomatPermit::photoIsYours);
    t.field("_name", &DiplomatPermit::_name);
    t.field("_passportNumber", &DiplomatPermit::_passportNumber);
    t.field("_expDate", &DiplomatPermit::_expDate);
    t.field("_country", &DiplomatPermit::_country);
}

void AdditionalEntryPermit::Update() {
    show(nameText, _name);
    show(passportNumberText, _passportNumber);
    show(countryText, _country);
}

void AdditionalEntryPermit::describe(engine::TypeBuilder<AdditionalEntryPermit>& t) {
    t.field("nameText", &AdditionalEntryPermit::nameText);
    t.field("passportNumberText", &AdditionalEntryPermit::passportNumberText);
    t.field("countryText", &AdditionalEntryPermit::countryText);
    t.field("photoIsYours", &AdditionalEntryPermit::photoIsYours);
    t.field("_name", &AdditionalEntryPermit::_name);
    t.field("_passportNumber", &AdditionalEntryPermit::_passportNumber);
    t.field("_country", &AdditionalEntryPermit::_country);
}

void CertificateVaccination::Update() {
    show(nameText, _name);
    show(vaccinationText, _vaccination);
    show(expDateText, _expDate);
}

void CertificateVaccination::describe(engine::TypeBuilder<CertificateVaccination>& t) {
    t.field("nameText", &CertificateVaccination::nameText);
    t.field("vaccinationText", &CertificateVaccination::vaccinationText);
    t.field("expDateText", &CertificateVaccination::expDateText);
    t.field("_name", &CertificateVaccination::_name);
    t.field("_vaccination", &CertificateVaccination::_vaccination);
    t.field("_expDate", &CertificateVaccination::_expDate);
}

// A new kind of paper needs its own line here as well as a describe function.
ENGINE_COMPONENT(Passport);
ENGINE_COMPONENT(EntryPermit);
ENGINE_COMPONENT(WorkPermit);
ENGINE_COMPONENT(DiplomatPermit);
ENGINE_COMPONENT(AdditionalEntryPermit);
ENGINE_COMPONENT(CertificateVaccination);

}  // namespace game
