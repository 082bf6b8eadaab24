"""The fixed phrases of the cast in the game's eight languages: the Reason texts, built from the
designed fault of a refused person (the rule and the field it concerns), and the approving
Reason of everyone else. Country names stay in Latin letters in every language, as the
documents print them.

Order of the eight strings everywhere: english, simplified chinese, russian, spanish, german,
portuguese, french, turkish.
"""

LANGS = ["eng", "chi", "rus", "spa", "ger", "por", "fre", "tur"]

APPROVED = {
    "M": ("His papers were in order.", "他的证件齐全。", "Его документы были в порядке.",
          "Sus papeles estaban en regla.", "Seine Papiere waren in Ordnung.",
          "Os documentos dele estavam em ordem.", "Ses papiers étaient en règle.",
          "Belgeleri eksiksizdi."),
    "F": ("Her papers were in order.", "她的证件齐全。", "Её документы были в порядке.",
          "Sus papeles estaban en regla.", "Ihre Papiere waren in Ordnung.",
          "Os documentos dela estavam em ordem.", "Ses papiers étaient en règle.",
          "Belgeleri eksiksizdi."),
}

# The documents' names: as the subject of an English sentence, and as a heading elsewhere.
DOCUMENTS = {
    "entry": ("entry permit", "入境许可证", "Разрешение на въезд", "Permiso de entrada",
              "Einreiseerlaubnis", "Autorização de entrada", "Permis d'entrée", "Giriş izni"),
    "work": ("work permit", "工作许可证", "Разрешение на работу", "Permiso de trabajo",
             "Arbeitserlaubnis", "Autorização de trabalho", "Permis de travail", "Çalışma izni"),
    "vacc": ("vaccination certificate", "疫苗接种证明", "Сертификат о вакцинации",
             "Certificado de vacunación", "Impfzertifikat", "Certificado de vacinação",
             "Certificat de vaccination", "Aşı sertifikası"),
    "dipl": ("diplomat permit", "外交许可证", "Дипломатическое разрешение", "Permiso diplomático",
             "Diplomatenerlaubnis", "Autorização diplomática", "Permis diplomatique",
             "Diplomat izni"),
    "addl": ("additional entry permit", "附加入境许可证", "Дополнительное разрешение на въезд",
             "Permiso de entrada adicional", "Zusätzliche Einreiseerlaubnis",
             "Autorização de entrada adicional", "Permis d'entrée supplémentaire",
             "Ek giriş izni"),
}

# The compared fields, with the article each language needs at the start of a clause.
FIELDS = {
    "name": ("name", "姓名", "имя", "el nombre", "Der Name", "o nome", "le nom", "isim"),
    "number": ("passport number", "护照号码", "номер паспорта", "el número de pasaporte",
               "Die Passnummer", "o número do passaporte", "le numéro de passeport",
               "pasaport numarası"),
    "country": ("country", "国家", "страна", "el país", "Das Land", "o país", "le pays", "ülke"),
}

FORGED = ("It is forged.", "这是伪造的。", "Это подделка.", "Es falso.", "Sie ist gefälscht.",
          "É falsa.", "Il est falsifié.", "Sahte.")


def mismatch(doc, field):
    d, f = DOCUMENTS[doc], FIELDS[field]
    texts = [
        f"The {d[0]}'s {f[0]} does not match the passport.",
        f"{d[1]}上的{f[1]}与护照不符。",
        f"{d[2]}: {f[2]} не совпадает с паспортом.",
        f"{d[3]}: {f[3]} no coincide con el pasaporte.",
        f"{d[4]}: {f[4]} stimmt nicht mit dem Pass überein.",
        f"{d[5]}: {f[5]} não corresponde ao passaporte.",
        f"{d[6]} : {f[6]} ne correspond pas au passeport.",
        f"{d[7]}: {f[7]} pasaportla uyuşmuyor.",
    ]
    if doc == "dipl":
        texts = [t + " " + forged if i != 1 else t + forged for i, (t, forged) in
                 enumerate(zip(texts, FORGED))]
    return tuple(texts)


def expired(doc):
    d = DOCUMENTS[doc]
    english = (f"The {d[0]}'s validity has run out: it has expired." if doc == "work" else
               f"The {d[0]} has expired.")
    return (english, f"{d[1]}已过期。", f"{d[2]}: срок действия истёк.", f"{d[3]}: ha caducado.",
            f"{d[4]}: abgelaufen.", f"{d[5]}: expirou.", f"{d[6]} : expiré.",
            f"{d[7]}: süresi dolmuş.")


def ban(country):
    c = country
    return (f"Citizens of {c} may not enter: the passport's country is {c}.",
            f"{c}公民不得入境：护照上的国家是{c}。",
            f"Гражданам {c} въезд запрещён: в паспорте указана страна {c}.",
            f"Los ciudadanos de {c} no pueden entrar: el país del pasaporte es {c}.",
            f"Bürger von {c} dürfen nicht einreisen: Das Land im Pass ist {c}.",
            f"Cidadãos de {c} não podem entrar: o país do passaporte é {c}.",
            f"Les citoyens de {c} ne peuvent pas entrer : le pays du passeport est {c}.",
            f"{c} vatandaşları giremez: pasaporttaki ülke {c}.")


MISSING = {
    "entry": ("A foreigner needs an entry permit, and none was shown.",
              "外国人需要入境许可证，但没有出示。",
              "Иностранцу нужно разрешение на въезд, но его не предъявили.",
              "Un extranjero necesita un permiso de entrada, y no se mostró ninguno.",
              "Ausländer brauchen eine Einreiseerlaubnis, und es wurde keine vorgelegt.",
              "Um estrangeiro precisa de uma autorização de entrada, e nenhuma foi apresentada.",
              "Un étranger a besoin d'un permis d'entrée, et aucun n'a été présenté.",
              "Yabancıların giriş iznine ihtiyacı var ve hiç gösterilmedi."),
    "work": ("Entrants who come to work need a work permit, and none was shown.",
             "来工作的入境者需要工作许可证，但没有出示。",
             "Тем, кто едет работать, нужно разрешение на работу, но его не предъявили.",
             "Quien viene a trabajar necesita un permiso de trabajo, y no se mostró ninguno.",
             "Wer zum Arbeiten kommt, braucht eine Arbeitserlaubnis, und es wurde keine vorgelegt.",
             "Quem vem trabalhar precisa de uma autorização de trabalho, e nenhuma foi apresentada.",
             "Qui vient travailler a besoin d'un permis de travail, et aucun n'a été présenté.",
             "Çalışmaya gelenlerin çalışma iznine ihtiyacı var ve hiç gösterilmedi."),
    "vacc": ("A vaccination certificate is required, and none was shown.",
             "需要疫苗接种证明，但没有出示。",
             "Нужен сертификат о вакцинации, но его не предъявили.",
             "Se exige un certificado de vacunación, y no se mostró ninguno.",
             "Ein Impfzertifikat ist Pflicht, und es wurde keines vorgelegt.",
             "É exigido um certificado de vacinação, e nenhum foi apresentado.",
             "Un certificat de vaccination est exigé, et aucun n'a été présenté.",
             "Aşı sertifikası gerekli ve hiç gösterilmedi."),
    "addl": ("A Krosnenyev citizen needs an additional entry permit, and none was shown.",
             "Krosnenyev公民需要附加入境许可证，但没有出示。",
             "Гражданину Krosnenyev нужно дополнительное разрешение на въезд, но его не предъявили.",
             "Un ciudadano de Krosnenyev necesita un permiso de entrada adicional, y no se mostró "
             "ninguno.",
             "Bürger von Krosnenyev brauchen eine zusätzliche Einreiseerlaubnis, und es wurde "
             "keine vorgelegt.",
             "Um cidadão de Krosnenyev precisa de uma autorização de entrada adicional, e nenhuma "
             "foi apresentada.",
             "Un citoyen de Krosnenyev a besoin d'un permis d'entrée supplémentaire, et aucun n'a "
             "été présenté.",
             "Krosnenyev vatandaşının ek giriş iznine ihtiyacı var ve hiç gösterilmedi."),
}

PASSPORT_EXPIRED = ("The passport has expired.", "护照已过期。", "Срок действия паспорта истёк.",
                    "El pasaporte ha caducado.", "Der Pass ist abgelaufen.", "O passaporte expirou.",
                    "Le passeport a expiré.", "Pasaportun süresi dolmuş.")

WANTED = ("The passport's name is on the wanted board.", "护照上的姓名在通缉榜上。",
          "Имя в паспорте есть на доске розыска.",
          "El nombre del pasaporte está en el tablón de búsqueda.",
          "Der Name im Pass steht auf der Fahndungstafel.",
          "O nome do passaporte está no quadro de procurados.",
          "Le nom du passeport figure sur le tableau des personnes recherchées.",
          "Pasaporttaki isim aranan kişiler panosunda.")

VISITOR = ("A visitor with a letter, not an applicant: he is sent away by handing the letter back.",
           "带着信的访客，不是申请人：把信还给他，请他离开。",
           "Посетитель с письмом, а не заявитель: его отсылают, вернув письмо.",
           "Un visitante con una carta, no un solicitante: se le despide devolviéndole la carta.",
           "Ein Besucher mit einem Brief, kein Antragsteller: Man gibt ihm den Brief zurück und "
           "schickt ihn weg.",
           "Um visitante com uma carta, não um requerente: é mandado embora devolvendo-lhe a carta.",
           "Un visiteur avec une lettre, pas un demandeur : on le renvoie en lui rendant sa lettre.",
           "Mektuplu bir ziyaretçi, başvuru sahibi değil: mektubu geri verilerek gönderilir.")


def reason(flaw, gender):
    """The eight Reason texts of a person: `flaw` is None for an approved person, else one of
    ("passport", "expired"), ("ban", COUNTRY), ("wanted",), ("visitor",), (DOC, "missing"),
    (DOC, "expired"), (DOC, FIELD) with DOC in DOCUMENTS and FIELD in FIELDS."""
    if flaw is None:
        return APPROVED[gender]
    kind = flaw[0]
    if kind == "passport":
        return PASSPORT_EXPIRED
    if kind == "ban":
        return ban(flaw[1])
    if kind == "wanted":
        return WANTED
    if kind == "visitor":
        return VISITOR
    if flaw[1] == "missing":
        return MISSING[kind]
    if flaw[1] == "expired":
        return expired(kind)
    return mismatch(kind, flaw[1])
