#!/usr/bin/env python3
"""Writes the whole-game scenarios: a new game from the menu played through all six days in the
game scene, every case worked at the desk (call, hand the papers back, stamp the passport, hand
it back), the salary taken with "home", a night in the bed with food and heat bought, and the
ending after the sixth night.

    tools/make_whole_game/make_whole_game.py

writes tests/scenarios/worked_example.scenario (every verdict right: the normal ending) and
tests/scenarios/ending_spy_in_main.scenario (three spies let through: the spy ending). Rerun it
after changing the cast table (tools/make_cast/cast_table.py), the section lists in
scenes/main/queue.json or the people's papers in scenes/main/cast_day*.json.

The call control picks a random person among those still waiting. Each call reseeds the
engine's random numbers first, and this script works out whom that seed calls (the engine draws
with std::mt19937 and libstdc++'s uniform_int_distribution, mirrored below); every call in the
scenario checks that the expected person came, so a change in the engine's draws shows at once.
"""

import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "make_cast"))

from cast_table import PEOPLE  # noqa: E402

# The day's salary by day section and the night's food, rent and heat by night (the game's own
# tables: WorkDeskManager and SleepPanel); the scenario checks the money against them.
SALARY = {1: 18, 2: 24, 3: 28, 4: 30, 5: 32, 6: 35}
NIGHT_COST = [3 + 7 + 3, 4 + 8 + 4, 5 + 9 + 6, 7 + 10 + 7, 8 + 11 + 8, 9 + 13 + 10]
QUEST_BONUS = 5

# The money some people leave on the desk, by role: the object's name after the person's key,
# and its value.
DESK_MONEY = {"farmer": ("Gift", 5), "fatman": ("Money", 10)}
START_MONEY = 15

# Where the officer sits down at the desk after the first morning's walk into the booth (facing
# the desk, 40 degrees down), and where he stands in the bedroom, east of the bed, to look down
# at it once he has turned to the right from the desk's heading to face west (axis MX at 1
# turns 4 degrees a second: a quarter turn takes 22.5 s). Inside the back door the desk lies a
# further 43 degrees to the left of the quarter turn that faces him south.
SEAT = [-0.6718175, 0.022, 3.389998]
BEDSIDE = [25.5, 0.07, 63.8]
QUARTER_TURN_SECONDS = 22.5
# Each night is seeded before the officer lies down, so who of the family falls sick does not
# hang on how many random numbers the walkers drew during the day; with these seeds the family
# lives through six nights without medicine to the normal ending, as in the worked example.
NIGHT_SEED_BASE = 1000
DESK_EXTRA_TURN_SECONDS = 10.75
BED_TURN_SECONDS = QUARTER_TURN_SECONDS + DESK_EXTRA_TURN_SECONDS


class Mt19937:
    """std::mt19937 as the engine seeds and draws it."""

    def __init__(self, seed):
        self.mt = [0] * 624
        self.mt[0] = seed & 0xFFFFFFFF
        for i in range(1, 624):
            prev = self.mt[i - 1]
            self.mt[i] = (1812433253 * (prev ^ (prev >> 30)) + i) & 0xFFFFFFFF
        self.index = 624

    def next(self):
        if self.index >= 624:
            for i in range(624):
                y = (self.mt[i] & 0x80000000) | (self.mt[(i + 1) % 624] & 0x7FFFFFFF)
                self.mt[i] = self.mt[(i + 397) % 624] ^ (y >> 1) ^ (0x9908B0DF if y & 1 else 0)
            self.index = 0
        y = self.mt[self.index]
        self.index += 1
        y ^= y >> 11
        y ^= (y << 7) & 0x9D2C5680
        y ^= (y << 15) & 0xEFC60000
        y ^= y >> 18
        return y

    def below(self, n):
        """uniform_int_distribution<int>(0, n - 1), libstdc++'s multiply-and-shift form."""
        product = self.next() * n
        low = product & 0xFFFFFFFF
        if low < n:
            threshold = (-n % (1 << 32)) % n
            while low < threshold:
                product = self.next() * n
                low = product & 0xFFFFFFFF
        return product >> 32


def load_json(relative):
    with open(os.path.join(ROOT, relative), encoding="utf-8") as f:
        return json.load(f)


def section_lists():
    """The call control's waiting lists, day section 1 to 6, in scene order."""
    for area in load_json("scenes/main/queue.json")["objects"]:
        for component in area.get("components", []):
            if component.get("type") == "ImmigrantManager":
                return {d: component[f"section{d}_immigrants"] for d in range(1, 7)}
    raise SystemExit("scenes/main/queue.json: no ImmigrantManager with section lists")


def papers_by_person():
    """Each person's papers, by object path, in the order they are laid on the desk."""
    papers = {}
    for day in range(1, 7):
        for root in load_json(f"scenes/main/cast_day{day}.json")["objects"]:
            for person in root.get("children", []):
                for component in person.get("components", []):
                    if component.get("type") == "Papers":
                        path = f"/{root['name']}/{person['name']}"
                        papers[path] = [p.rsplit("/", 1)[1] for p in component["spawnedPapers"]]
    return papers


def verdict(person, spies_to_let_in):
    """True to let the person in: the right verdict, except for the first spies_to_let_in
    spies of the game."""
    if person["role"] == "spy" and spies_to_let_in > 0:
        return True
    return person["access"]


class Writer:
    def __init__(self, spies_to_let_in):
        self.spies_to_let_in = spies_to_let_in
        self.lines = []
        self.stamp_used = {"approved": False, "denied": False}

    def __call__(self, *lines):
        self.lines.extend(lines)

    def stamp_path(self, kind):
        # The first stamp is the one in its holder; once put down it is a copy on the desk.
        base = "/ApprovedStamp" if kind == "approved" else "/DeniedStamp"
        path = base + ("T" if self.stamp_used[kind] else "")
        self.stamp_used[kind] = True
        return path


# The papers fall onto the desk together and mostly come to rest in the order they were laid
# down, the last on top. Where the desk's physics stacks them otherwise, the order in which they
# lie, top first (an aim at a paper lower down would pick the one on top), by the number of
# spies let in: the games differ before the person comes, and so does where his papers settle.
STACKED_OTHERWISE = {
    (0, "/Cast6/Erik"): ["Vaccination", "EntryPermit", "Note"],
    (3, "/Cast6/Erik"): ["Note", "Vaccination", "EntryPermit"],
}


def hand_back(w, paper, person, left):
    w(f"aim /{paper}", "frames 1", "hold drag", "frames 2", f"aim {person}/Hips/Torso",
      "frames 2", "release drag", "frames 2", f"expect {person} Papers.papersCount == {left}",
      f"expect-exists /{paper} false")


def serve(w, person_path, person, papers, approve, call_seed):
    w(f"# {person['name']}: {'let in' if approve else 'refused'}"
      + (f" ({person['role']})" if person["role"] else ""))
    w("aim /NextButton", "frames 1", f"seed {call_seed}", "press hand", "frames 2",
      f'expect /ImmigrantManager ImmigrantManager.activeImmigrant == "{person_path}"',
      "wait 20", f"expect {person_path} Immigrant.dropedDocuments == true")
    # The papers lie stacked in the order they were laid down: the top one goes back first,
    # the passport (laid first, at the bottom) is stamped alone and handed back last.
    others = STACKED_OTHERWISE.get((w.spies_to_let_in, person_path)) or list(
        reversed([p for p in papers if p != "Passport"]))
    left = len(papers)
    for paper in others:
        left -= 1
        hand_back(w, paper, person_path, left)
    if "Passport" in papers:
        stamp = w.stamp_path("approved" if approve else "denied")
        w(f"aim {stamp}", "frames 1", "press hand", "wait 1.2", "aim /Passport", "frames 1",
          "press stamp", "wait 0.8",
          f"expect /Passport Passport.{'approved' if approve else 'denied'} == true",
          "press quit", "wait 1",
          # Put down, a stamp goes back to its own place; the desk's put-back then tidies both
          # (the papers' orders below were found with it, so it stays in the steps).
          "call /ImmigrantManager ImmigrantManager.RestartStamp")
        left -= 1
        hand_back(w, "Passport", person_path, left)
    state = "Access" if approve else "Reject"
    w(f'expect {person_path} Immigrant.myEnum == "{state}"', "wait 25",
      f"expect-exists {person_path} false")
    # Money left on the desk (the farmer's gift once he is let in, the stout man's bribe) lies
    # where the papers are laid and would be in the way of the next ones: it is taken.
    taken = DESK_MONEY.get(person["role"])
    if taken and (approve or person["role"] == "fatman"):
        name, amount = taken
        w(f"aim {person_path.rsplit('/', 1)[0]}/{person['key']}{name}", "frames 1", "press hand",
          "frames 2")
        return amount
    return 0


def write_game(spies_to_let_in):
    people = {f"/Cast{p['day']}/{p['key']}": p for p in PEOPLE}
    papers = papers_by_person()
    lists = section_lists()
    w = Writer(spies_to_let_in)
    money = START_MONEY
    worked = START_MONEY  # the money from salaries and bills alone
    quests = set()
    spies_let_in = 0
    wrong = 0
    w("scene Menu", "frames 2", "call /Menu/Canvas/NewGame Button.Click", "wait 1.2", "frames 3",
      "wait 1", f"expect-store money int == {START_MONEY}",
      "expect-store immigrationsection int == 1",
      # The ad bridge offers 10 grevne for an advert a minute after each refusal, at moments a
      # frame count cannot foresee: an offer popping up between two clicks on the sleep panel
      # would swallow them. Its timer is stopped for these games; reward_timer.scenario plays
      # the offers themselves.
      "set /AdEmpty AdEmpty.ifTiming false", "")
    for day in range(1, 7):
        w(f"# ---- Day {day} ----")
        if day == 1:
            # Off the bus behind the booth, along its back wall to the back door, a quarter
            # turn left, in through the door, and eyes on the desk.
            w("set /Player Transform.position [3, 0.07, 4.6]", "frames 2", "axis Vertical 0.6",
              "wait 2.1", "axis Vertical 0", "axis MX -1", f"wait {QUARTER_TURN_SECONDS}",
              "axis MX 0", "axis Vertical 1", "wait 0.7", "axis Vertical 0", "axis MX -1",
              f"wait {DESK_EXTRA_TURN_SECONDS}", "axis MX 0", "axis MY -1", "wait 10", "axis MY 0",
              "frames 2")
        else:
            # The ride to work is the bus's part: he steps into the booth where he sat
            # yesterday and turns back as far as he turned at the bed, to face the desk.
            w(f"set /Player Transform.position {json.dumps(SEAT)}", "frames 2", "axis MX -1",
              f"wait {BED_TURN_SECONDS}", "axis MX 0", "frames 2")
        # A new game without a save removes the adverts ("noads"): sitting down, getting up
        # and the day change ask the ad bridge for none (night_bindings.scenario plays a game
        # with adverts).
        w("set /AdEmpty DesktopAdStandIn.calls []", "press keye", "frames 2",
          "expect /WorkDesk WorkDeskManager.isWork == true", "wait 1.2",
          "expect /AdEmpty DesktopAdStandIn.calls == []",
          "expect-active /DeskCamera true",
          f"expect /ImmigrantManager ImmigrantManager.section == {day}",
          "expect /Bus BusPanel.busIsHome == false", "")
        waiting = list(lists[day])
        call = 0
        while waiting:
            call += 1
            call_seed = day * 100 + call
            path = waiting.pop(Mt19937(call_seed).below(len(waiting)))
            person = people[path]
            approve = verdict(person, spies_to_let_in - spies_let_in)
            money += serve(w, path, person, papers[path], approve, call_seed)
            if person["role"] in ("medic", "racistgeneral"):
                quests.add(person["role"])
            if person["role"] == "spy" and approve:
                spies_let_in += 1
            if approve != person["access"]:
                # A wrong verdict is counted; every fourth one is fined.
                wrong += 1
                if wrong % 4 == 0:
                    money -= 5
            if not approve and "Passport" in papers[path]:
                if ("medic" in quests and person["country"] == "Yeleshi") or (
                        "racistgeneral" in quests and person["country"] == "Soshi"):
                    money += QUEST_BONUS
            w(f"expect-store money int == {money}", "")
        money += SALARY[day]
        worked += SALARY[day]
        w("# The queue is done: up with \"home\", paid the day's salary, the money shown:",
          f"# the worked figure {worked}" + (f", and {money - worked} taken at the desk and paid "
                                            "by the quests" if money != worked else "") + ".",
          "expect /ImmigrantManager ImmigrantManager.dayEnd == true",
          f"expect /ImmigrantManager ImmigrantManager.penalty == {wrong}",
          "set /AdEmpty DesktopAdStandIn.calls []", "press home", "frames 2",
          "expect /WorkDesk WorkDeskManager.isWork == false",
          f"expect-store money int == {money}", "wait 3.6",
          "expect-active /ProgressHud/Money true",
          "expect /AdEmpty DesktopAdStandIn.calls == []", "wait 3",
          "expect-active /ProgressHud/Money false", "")
        money -= NIGHT_COST[day - 1]
        worked -= NIGHT_COST[day - 1]
        w("# Home to bed (the bus ride is its own scenario); food and heat for everyone: the",
          f"# worked figure {worked}" + (f", and {money - worked}" if money != worked else "")
          + ".",
          f"set /Player Transform.position {json.dumps(BEDSIDE)}", "frames 2", "axis MX 1",
          f"wait {BED_TURN_SECONDS}", "axis MX 0", "frames 2", f"seed {NIGHT_SEED_BASE + day}",
          "press keye",
          "frames 2", "expect-active /Night/SleepCivil true", "wait 5.7",
          "expect-active /Night/SleepPanel true", "expect /Bus BusPanel.busIsHome == true",
          "pointer 575 183 down", "frames 1", "pointer 575 183 up", "frames 1",
          "pointer 575 221 down", "frames 1", "pointer 575 221 up", "frames 2",
          "expect /Night/SleepPanel/Food Toggle.isOn == true",
          "expect /Night/SleepPanel/Heat Toggle.isOn == true",
          "set /AdEmpty DesktopAdStandIn.calls []", "pointer 660 386 down", "frames 1",
          "pointer 660 386 up", "frames 2", f"expect-store money int == {money}",
          # The ending's screen asks for its advert whatever "noads" says.
          "expect /AdEmpty DesktopAdStandIn.calls == "
          + ('["ADShowChaPing"]' if day == 6 else "[]"),
          f"expect-store immigrationsection int == {day + 1}", "wait 1.6", "")
    w("# After the sixth night the ending runs; the saved game is over.",
      "expect-store gamestart == absent")
    if spies_let_in >= 3:
        w("expect-store endgamescp int >= 6", "expect-store endgametrue == absent",
          "expect-active /Endings/Spy/Page0 true", "expect-active /Endings/Normal false",
          "wait 18.5", "expect-active /Endings/Closing/Page true",
          "call /Endings EndGameManager.MenuButton")
    else:
        w("expect-store endgametrue int == 50", "expect-active /Endings/Normal/Page0 true",
          "expect-active /Endings/Spy false", "wait 18.5",
          "expect-active /Endings/Closing/Page true", "call /Endings EndGameManager.MenuButton")
    w("expect-active /AdEmpty/Covers/Loading2 true", "frames 2", "expect-exists /Menu true",
      "expect-store gamestart == absent")
    return w.lines, money


HEADERS = {
    False: """\
# Written by tools/make_whole_game/make_whole_game.py; rerun it instead of editing this file.
#
# A new game from the menu, played through all six days by an officer who decides every case
# rightly at the desk and buys food and heat every night, without medicine or wagering. The
# salaries and the bills follow the worked figures of a new game, 15, +18 = 33, -13 = 20,
# +24 = 44, -16 = 28, +28 = 56, -20 = 36, +30 = 66, -24 = 42, +32 = 74, -27 = 47, +35 = 82,
# -32 = 50. On top of them come the money people leave on the desk (the farmer's 5 on day 1,
# the stout man's 10 on day 5; lying where the papers are laid, it is taken) and the quest
# visitors' 5 for every Yeleshi (once the doctor of day 3 is sent away) and Soshi (once the
# general of day 4 is) passport denied; each check says which worked figure it carries. The
# sixth night stores day section 7 and the normal ending runs; its Menu button returns to the
# menu.""",
    True: """\
# Written by tools/make_whole_game/make_whole_game.py; rerun it instead of editing this file.
#
# A new game from the menu played through all six days, every case decided rightly except the
# first three spies, who are let in. After the sixth night the spy ending runs instead of the normal
# one ("endgametrue" is not written), and its Menu button returns to the menu.""",
}


def main():
    for spies, name in ((0, "worked_example"), (3, "ending_spy_in_main")):
        lines, money = write_game(spies)
        path = os.path.join(ROOT, "tests", "scenarios", name + ".scenario")
        with open(path, "w", encoding="utf-8") as f:
            f.write(HEADERS[spies > 0] + "\n" + "\n".join(lines) + "\n")
        print(f"{os.path.relpath(path, ROOT)}: {len(lines)} lines, ends with {money} grevne")


if __name__ == "__main__":
    main()
