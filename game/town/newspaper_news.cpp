/*
 * Holds the texts of the newspaper page as one constant table and hands out a single entry by day
 * section. Each row pairs a headline with an article, and both carry the same eight languages, so
 * a reader picks the language only after picking the day. Rows stand in day order, because the
 * lookup is plain arithmetic on the section number and no row stores its own day. The table is
 * built at compile time and is never written, so the lookup has no state and needs no call before
 * it.
 */
#include "game/town/newspaper_news.h"

namespace game {

namespace {

// The English articles begin with a blank, as printed; the other languages do not.
constexpr DayNews kNews[kNewsDays] = {
    {{.english = "The border crossing opened.",
      .simplifiedchinese = "过境点开通了。",
      .russian = "Пограничный переход открыт.",
      .spanish = "El cruce de la frontera se abrió.",
      .german = "Der Grenzübergang wurde eröffnet.",
      .portuguese = "A passagem da fronteira foi aberta.",
      .french = "La frontière a ouvert.",
      .turkish = "Sınır geçişi açıldı."},
     {.english = " From now on, Stavroska can be accessed from the outside.",
      .simplifiedchinese = "从现在开始，Stavroska可以从外面进入。",
      .russian = "Отныне к Ставроске можно получить доступ снаружи.",
      .spanish = "A partir de ahora, se puede acceder a Stavroska desde el exterior.",
      .german = "Ab sofort ist Stavroska von außen zugänglich.",
      .portuguese = "A partir de agora, o Stavroska pode ser acessado pelo lado de fora.",
      .french = "Stavroska est désormais accessible de l’extérieur.",
      .turkish = "Bundan böyle Stavroska'ya dışarıdan erişilebilir."}},
    {{.english = "Krosnenyev Shock decision!",
      .simplifiedchinese = "Krosnenyev震惊决定！",
      .russian = "Шокирующее решение по Кросненеву!",
      .spanish = "¡Decisión impactante sobre Krosnenyev!",
      .german = "Schockentscheidung zu Krosnenyev!",
      .portuguese = "Decisão chocante sobre Krosnenyev!",
      .french = "Décision choc sur Krosnenyev !",
      .turkish = "Krosnenyev için şok karar!"},
     {.english = " She suspects people from Krosnenyev. The crime rate is too high.",
      .simplifiedchinese = "她怀疑来自Krosnenyev的人。犯罪率太高了。",
      .russian = "Она подозревает людей из Кросненева. Уровень преступности слишком высок.",
      .spanish = "Sospecha de la gente de Krosnenyev. La tasa de criminalidad es demasiado alta.",
      .german = "Sie verdächtigt Menschen aus Krosnenyev. Die Kriminalitätsrate ist zu hoch.",
      .portuguese =
          "Ela suspeita das pessoas de Krosnenyev. A taxa de criminalidade é alta demais.",
      .french = "Elle soupçonne les gens de Krosnenyev. Le taux de criminalité est trop élevé.",
      .turkish = "Krosnenyev'den gelen insanlardan şüpheleniyor. Suç oranı çok yüksek."}},
    {{.english = "New measures by the government!",
      .simplifiedchinese = "政府出台新措施！",
      .russian = "Новые меры правительства!",
      .spanish = "¡Nuevas medidas del gobierno!",
      .german = "Neue Maßnahmen der Regierung!",
      .portuguese = "Novas medidas do governo!",
      .french = "Nouvelles mesures du gouvernement !",
      .turkish = "Hükümetten yeni önlemler!"},
     {.english = " Tried to reduce entry to the country for reasons lying!",
      .simplifiedchinese = "因为谎言，政府试图减少入境人数！",
      .russian = "Правительство пытается сократить въезд в страну из-за лжи!",
      .spanish = "¡Se intenta reducir la entrada al país por las mentiras!",
      .german = "Die Einreise ins Land soll wegen Lügen eingeschränkt werden!",
      .portuguese = "Tentou-se reduzir a entrada no país por causa de mentiras!",
      .french = "On tente de réduire l'entrée dans le pays à cause des mensonges !",
      .turkish = "Yalanlar yüzünden ülkeye girişler azaltılmaya çalışılıyor!"}},
    {{.english = "Crisis in neighboring countries!",
      .simplifiedchinese = "邻国危机！",
      .russian = "Кризис в соседних странах!",
      .spanish = "¡Crisis en los países vecinos!",
      .german = "Krise in den Nachbarländern!",
      .portuguese = "Crise nos países vizinhos!",
      .french = "Crise dans les pays voisins !",
      .turkish = "Komşu ülkelerde kriz!"},
     {.english = "The news of a major epidemic is coming. His death count is still unclear.",
      .simplifiedchinese = "一场大瘟疫的消息传来。死亡人数仍不清楚。",
      .russian = "Приходят новости о большой эпидемии. Число погибших пока неясно.",
      .spanish = "Llegan noticias de una gran epidemia. El número de muertos aún no está claro.",
      .german =
          "Es kommen Nachrichten von einer großen Epidemie. Die Zahl der Toten ist noch unklar.",
      .portuguese =
          "Chegam notícias de uma grande epidemia. O número de mortos ainda não está claro.",
      .french = "On annonce une grande épidémie. Le nombre de morts reste incertain.",
      .turkish = "Büyük bir salgın haberi geliyor. Ölü sayısı hâlâ belirsiz."}},
    {{.english = "Don't leave your home.",
      .simplifiedchinese = "请不要离开家。",
      .russian = "Не выходите из дома.",
      .spanish = "No salgas de tu casa.",
      .german = "Verlassen Sie Ihr Zuhause nicht.",
      .portuguese = "Não saia de casa.",
      .french = "Ne quittez pas votre maison.",
      .turkish = "Evinizden çıkmayın."},
     {.english = " Stavronzka also began a major epidemic. Everyone has to be careful.",
      .simplifiedchinese = "Stavronzka也爆发了大瘟疫。每个人都必须小心。",
      .russian = "В Ставронзке тоже началась большая эпидемия. Всем нужно быть осторожными.",
      .spanish = "En Stavronzka también comenzó una gran epidemia. Todos deben tener cuidado.",
      .german = "Auch in Stavronzka hat eine große Epidemie begonnen. Alle müssen vorsichtig sein.",
      .portuguese = "Uma grande epidemia também começou em Stavronzka. Todos devem ter cuidado.",
      .french =
          "Une grande épidémie a aussi commencé à Stavronzka. Tout le monde doit être prudent.",
      .turkish = "Stavronzka'da da büyük bir salgın başladı. Herkes dikkatli olmalı."}},
    {{.english = "Prisoners escaped.",
      .simplifiedchinese = "囚犯越狱了。",
      .russian = "Заключённые сбежали.",
      .spanish = "Los presos escaparon.",
      .german = "Gefangene entkommen.",
      .portuguese = "Prisioneiros fugiram.",
      .french = "Des prisonniers se sont évadés.",
      .turkish = "Mahkumlar kaçtı."},
     {.english =
          " There was a mass escape in the country of Yeleshi. All prisoner are running away.",
      .simplifiedchinese = "Yeleshi国发生了大规模越狱。所有囚犯都在逃跑。",
      .russian = "В стране Елеши произошёл массовый побег. Все заключённые в бегах.",
      .spanish = "Hubo una fuga masiva en el país de Yeleshi. Todos los presos están huyendo.",
      .german = "Im Land Yeleshi gab es einen Massenausbruch. Alle Gefangenen sind auf der Flucht.",
      .portuguese =
          "Houve uma fuga em massa no país de Yeleshi. Todos os prisioneiros estão fugindo.",
      .french =
          "Il y a eu une évasion massive au pays de Yeleshi. Tous les prisonniers sont en fuite.",
      .turkish = "Yeleshi ülkesinde toplu bir firar yaşandı. Bütün mahkumlar kaçıyor."}},
};

}  // namespace

// Turns the one-based day section into a row of kNews. The result points into the table itself,
// which lives as long as the program, so the caller neither frees it nor has to copy it, and two
// calls for the same section give the same address. Inserting a row in the middle of the table
// moves the news of each later day by one, and kNewsDays has to grow with it, since it sets both
// the array size and the upper limit here.
const DayNews* newsOfDay(int section) {
    // Both ends are checked before the subtraction, so 0 and negative sections never become an
    // index below the table. The upper test is strict: section 6 passes because 6 > 6 is false,
    // while section 7, a day without news, gives nullptr. Callers must test the result before
    // reading a headline, and can take nullptr as the sign to leave the page as it is.
    if (section < 1 || section > kNewsDays) return nullptr;
    // Sections count from 1 and the array from 0. Section 1 gives row 0, the opened crossing;
    // section 4 gives row 3, the crisis in the neighbouring countries; section 6 gives row 5, the
    // escaped prisoners, which is the last row.
    return &kNews[section - 1];
}

}  // namespace game
