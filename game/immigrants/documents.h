// The six kinds of document an immigrant hands over. Each holds its data as free text set in
// the scene (the fields with a leading underscore) and copies every data string into its text
// label on every frame while it is shown, so the label always shows the document's data; the
// comparison tool reads those labels. The data is never parsed.
//
// The labels are scene references to Text components, usually on children of the document.
// A missing label is skipped.
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace engine {
class Text;
}

namespace game {

using TextRef = engine::Ref<engine::Text>;

class Passport : public engine::Behaviour {
public:
    // The stamp state: both false until stamped, then exactly one true; the last stamp wins.
    bool approved = false;
    bool denied = false;
    std::string _name;
    std::string _gender;
    std::string _expDate;
    std::string _country;
    std::string _passportNumber;
    bool photoIsYours = false;  // whether the photo shows the holder; informational only
    TextRef nameText;
    TextRef genderText;
    TextRef expDateText;
    TextRef countryText;
    TextRef passportText;

    void Approved();
    void Denied();

    static void describe(engine::TypeBuilder<Passport>& t);

protected:
    void Update() override;
};

class EntryPermit : public engine::Behaviour {
public:
    TextRef nameText;
    TextRef passportNumberText;
    TextRef purposeText;
    TextRef expDateText;
    std::string _name;
    std::string _passportNumber;
    std::string _purpose;
    std::string _expDate;

    static void describe(engine::TypeBuilder<EntryPermit>& t);

protected:
    void Update() override;
};

class WorkPermit : public engine::Behaviour {
public:
    TextRef nameText;
    TextRef jobText;
    TextRef dateOfValidityText;
    std::string _name;
    std::string _job;
    std::string _validity;

    static void describe(engine::TypeBuilder<WorkPermit>& t);

protected:
    void Update() override;
};

class DiplomatPermit : public engine::Behaviour {
public:
    TextRef nameText;
    TextRef passportNumberText;
    TextRef countryText;
    TextRef expDateText;
    bool photoIsYours = false;
    std::string _name;
    std::string _passportNumber;
    std::string _expDate;
    std::string _country;

    static void describe(engine::TypeBuilder<DiplomatPermit>& t);

protected:
    void Update() override;
};

class AdditionalEntryPermit : public engine::Behaviour {
public:
    TextRef nameText;
    TextRef passportNumberText;
    TextRef countryText;
    bool photoIsYours = false;
    std::string _name;
    std::string _passportNumber;
    std::string _country;

    static void describe(engine::TypeBuilder<AdditionalEntryPermit>& t);

protected:
    void Update() override;
};

class CertificateVaccination : public engine::Behaviour {
public:
    TextRef nameText;
    TextRef vaccinationText;
    TextRef expDateText;
    std::string _name;
    std::string _vaccination;
    std::string _expDate;

    static void describe(engine::TypeBuilder<CertificateVaccination>& t);

protected:
    void Update() override;
};

}  // namespace game
