#!/usr/bin/env python3
"""Writes the three mode templates, assets/GameModes/{classic,solo,stay}.yaml:
each mode's flow with its settings and its head-up display, from one layout
so that the three stay alike."""
import json
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "GameModes")
INK, WHITE, GOLD, CORAL = "#22305A", "#FFFFFF", "#FFC531", "#FF5D5D"
GREEN, SKY, VIOLET, CREAM = "#4CCB5A", "#35B6F2", "#8E5CF0", "#FFF7E8"


def leaf(v):
    if isinstance(v, list):
        return all(not isinstance(x, (dict, list)) for x in v)
    if isinstance(v, dict):
        return all(not isinstance(x, dict) and (not isinstance(x, list) or leaf(x)) for x in v.values())
    return True


def flow(v):
    if isinstance(v, dict):
        return "{" + ", ".join(f"{k}: {flow(x)}" for k, x in v.items()) + "}"
    if isinstance(v, list):
        return "[" + ", ".join(flow(x) for x in v) + "]"
    if isinstance(v, bool):
        return "true" if v else "false"
    if isinstance(v, (int, float)):
        return str(v)
    return json.dumps(str(v))


def yaml(o, ind=0):
    sp = "  " * ind
    out = []
    if isinstance(o, dict):
        for k, v in o.items():
            if isinstance(v, (dict, list)) and not leaf(v):
                out.append(f"{sp}{k}:")
                out.append(yaml(v, ind + 1))
            else:
                out.append(f"{sp}{k}: {flow(v)}")
    else:
        for it in o:
            if isinstance(it, dict) and not leaf(it):
                sub = yaml(it, ind + 1).split("\n")
                sub[0] = sp + "- " + sub[0].lstrip()
                out.append("\n".join(sub))
            else:
                out.append(f"{sp}- {flow(it)}")
    return "\n".join(out)


def rect(**k):
    d = {"type": "RectTransform"}
    d.update(k)
    return d


def full():
    return rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])


def text(t, size, color=WHITE, align="MiddleCenter", outline=5, **k):
    d = {"type": "Text", "text": t, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False,
         "outlineWidth": outline, "outlineColor": INK}
    d.update(k)
    return d


def say(text_id):
    """The game's table fills the text beside it in the player's language."""
    return {"type": "Vorn.LocalizedText", "ID": text_id}


def image(sprite, **k):
    d = {"type": "Image", "sprite": sprite, "raycastTarget": False}
    d.update(k)
    return d


def group():
    return {"type": "CanvasGroup", "blocksRaycasts": False}


def obj(name, comps, children=None, **k):
    d = {"name": name}
    d.update(k)
    d["components"] = comps
    if children:
        d["children"] = children
    return d


def button(name, sprite, label, size, pos, target, label_size=56, icon=None, label_id=None):
    label_rect = full()
    children = []
    if icon:
        children.append(obj("Icon", [rect(anchorMin=[0, 0.5], anchorMax=[0, 0.5], anchoredPosition=[80, 4],
                                          sizeDelta=[90, 90]), image(icon)]))
        label_rect = rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-120, 0], anchoredPosition=[50, 4])
    children.append(obj("Label", [label_rect, text(label, label_size, outline=0, shadowOffset=[0, -5],
                                                   shadowColor="#00000055")] + ([say(label_id)] if label_id else [])))
    return obj(name, [rect(anchoredPosition=list(pos), sizeDelta=list(size)),
                      {"type": "Image", "sprite": sprite, "imageType": "Sliced"},
                      {"type": "ButtonEx", "onClick": [{"target": target, "op": name}]}], children)


def hud(mode, target):
    solo, stay = mode == "solo", mode == "stay"
    children = [
        obj("Navigation", [full()]),
        obj("Clock", [rect(anchorMin=[0, 1], anchorMax=[0, 1], pivot=[0, 1], anchoredPosition=[30, -40],
                           sizeDelta=[300, 110]), image("Sprites/UI/panel_ink", imageType="Sliced")],
            [obj("Icon", [rect(anchorMin=[0, 0.5], anchorMax=[0, 0.5], anchoredPosition=[58, 0], sizeDelta=[70, 70]),
                          image("Sprites/Icons/clock")]),
             obj("Text", [rect(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-100, 0], anchoredPosition=[44, 0]),
                          text("02:00", 62, outline=0)])]),
    ]
    if solo:
        children.append(obj("Progress", [rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1],
                                              anchoredPosition=[0, -190], sizeDelta=[900, 76]),
                                         image("Sprites/UI/bar_back", imageType="Sliced"),
                                         {"type": "Slider", "fillRect": "HUD/Progress/Fill:RectTransform",
                                          "interactable": False}],
                            [obj("Fill", [full(), image("Sprites/UI/bar_fill", imageType="Sliced", color=GREEN)]),
                             obj("Count", [full(), text("0", 46)])]))
        children.append(obj("Best", [rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1],
                                          anchoredPosition=[0, -280], sizeDelta=[800, 70]), text("BEST : 0", 44, GOLD)]))
    else:
        rows = [{"include": "Templates/Match/RankRow", "name": f"Rank{i + 1}",
                 "components": [rect(anchorMin=[1, 1], anchorMax=[1, 1], pivot=[1, 1],
                                     anchoredPosition=[-30, -40 - i * 74], sizeDelta=[520, 64])]} for i in range(5)]
        # The human's own row waits out of sight until the human falls out of the rows above.
        rows.append({"include": "Templates/Match/RankRow", "name": "Own", "active": False,
                     "components": [rect(anchorMin=[1, 1], anchorMax=[1, 1], pivot=[1, 1],
                                         anchoredPosition=[-30, -420], sizeDelta=[520, 64])]})
        children.append(obj("Kills", [rect(anchorMin=[0, 1], anchorMax=[0, 1], pivot=[0, 1], anchoredPosition=[34, -160],
                                           sizeDelta=[560, 60]), text("ELIMINATIONS : 0", 38, align="MiddleLeft")]))
        children.append(obj("Ranks", [full()], rows))
    children += [
        # The countdown and the last seconds' warning sit below the leader, whose name stands above it and rises
        # with every level; the drag hint is anchored to the bottom edge, below them on every window shape.
        obj("WarmUp", [rect(anchoredPosition=[0, -330], sizeDelta=[320, 320]), image("Sprites/UI/round", color=SKY), group()],
            [obj("Ready", [rect(anchoredPosition=[0, 125], sizeDelta=[600, 80]), text("GET READY", 56, GOLD), say("hud_get_ready")]),
             obj("Count", [rect(anchoredPosition=[0, -10], sizeDelta=[300, 240]), text("3", 190, outline=10)])]),
        obj("EndTimer", [rect(anchoredPosition=[0, -330], sizeDelta=[360, 160]),
                         image("Sprites/UI/panel_ink", imageType="Sliced"), group()],
            [obj("Text", [full(), text("10s", 100, CORAL, outline=6)])], active=False),
        obj("Tutorial", [rect(anchorMin=[0.5, 0], anchorMax=[0.5, 0], anchoredPosition=[0, 300], sizeDelta=[760, 300]), group()],
            [obj("Hint", [rect(anchoredPosition=[0, 110], sizeDelta=[760, 90]), text("DRAG TO MOVE", 64), say("hud_drag")]),
             obj("Arrow", [rect(anchoredPosition=[0, -20], sizeDelta=[520, 90]), image("Sprites/UI/pill", color="#FFFFFF66"), group()]),
             obj("Hand", [rect(anchoredPosition=[60, -80], sizeDelta=[150, 150]), image("Sprites/Icons/hand"), group()])]),
        obj("SizeUp", [rect(anchoredPosition=[0, 560], sizeDelta=[600, 120]), text("SIZE UP!", 96, GREEN, outline=8), say("hud_size_up"), group()],
            active=False),
        obj("SizeDown", [rect(anchoredPosition=[0, 560], sizeDelta=[600, 120]), text("SIZE DOWN", 96, CORAL, outline=8), say("hud_size_down"), group()],
            active=False),
    ]
    if not solo:
        children.append(obj("KillAnnouncement", [rect(anchoredPosition=[0, 640], sizeDelta=[900, 230])],
            [obj("Background", [full(), image("Sprites/UI/panel_ink", imageType="Sliced", color="#FFFFFF00")], active=False),
             obj("Title", [rect(anchoredPosition=[0, 40], sizeDelta=[880, 120]), text("", 92, GOLD, outline=8)], active=False),
             obj("Value", [rect(anchoredPosition=[0, -60], sizeDelta=[880, 70]), text("", 44, color="#FFFFFF00", outline=0)],
                 active=False)]))
    if mode == "classic":
        children.append(obj("Revive", [rect(sizeDelta=[980, 1100]), {"type": "Image", "sprite": "Sprites/UI/panel_cream",
                                                                      "imageType": "Sliced"}, {"type": "CanvasGroup"}],
            [obj("Title", [rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], anchoredPosition=[0, -110], sizeDelta=[900, 120]),
                           text("REVIVE?", 96, INK, outline=0), say("hud_revive")]),
             obj("Ring", [rect(anchoredPosition=[0, 190], sizeDelta=[300, 300]), image("Sprites/UI/round", color="#22305A33")],
                 [obj("Fill", [full(), image("Sprites/UI/round", color=GREEN, imageType="Filled", fillMethod="Radial360")]),
                  obj("Heart", [rect(sizeDelta=[150, 150]), image("Sprites/Icons/heart")])]),
             obj("WatchAds", [rect(anchoredPosition=[0, -80], sizeDelta=[700, 170])],
                 [button("OnReviveByAdsClicked", "Sprites/UI/button_violet", "FREE", [700, 170], [0, 0], target,
                         icon="Sprites/Icons/ad", label_id="hud_revive_free")]),
             obj("Coins", [rect(anchoredPosition=[0, -280], sizeDelta=[700, 170])],
                 [button("OnReviveByCoinClicked", "Sprites/UI/button_gold", "20", [700, 170], [0, 0], target,
                         icon="Sprites/Icons/coin")]),
             button("OnReviveNoThanksClicked", "Sprites/UI/button_grey", "NO THANKS", [520, 140], [0, -470], target,
                    label_size=48, label_id="hud_no_thanks")]))
    return obj("HUD", [{"type": "Canvas", "sortOrder": 10}, {"type": "RectTransform"}], children)


def refs(mode):
    r = {"textWarmUpTimer": "HUD/WarmUp/Count:Text", "panelWarmUp": "HUD/WarmUp:RectTransform",
         "canvasGroupWarmUp": "HUD/WarmUp:CanvasGroup", "textEndTimer": "HUD/EndTimer/Text:Text",
         "panelEndTimer": "HUD/EndTimer:RectTransform", "canvasGroupEnd": "HUD/EndTimer:CanvasGroup",
         "panelTutorial": "HUD/Tutorial:RectTransform", "iconArrow": "HUD/Tutorial/Arrow:RectTransform",
         "iconHand": "HUD/Tutorial/Hand:RectTransform", "canvasGroupTutorial": "HUD/Tutorial:CanvasGroup",
         "canvasGroupArrow": "HUD/Tutorial/Arrow:CanvasGroup", "canvasGroupHand": "HUD/Tutorial/Hand:CanvasGroup",
         "textGameTimer": "HUD/Clock/Text:Text", "iconSizeUp": "HUD/SizeUp:RectTransform",
         "canvasGroupSizeUp": "HUD/SizeUp:CanvasGroup", "iconSizeDown": "HUD/SizeDown:RectTransform",
         "canvasGroupSizeDown": "HUD/SizeDown:CanvasGroup", "showTimeLeftAt": [30, 10]}
    if mode == "solo":
        r.update({"type": "SoloFlowController", "sfxWin": "Sounds/win", "textProgress": "HUD/Progress/Count:Text",
                  "textBestProgress": "HUD/Best:Text", "slider": "HUD/Progress:Slider", "totalPlayers": 1})
        return r
    r.update({"textKillCount": "HUD/Kills:Text",
              "topRanks": [f"HUD/Ranks/Rank{i + 1}:RankUI" for i in range(5)], "playerRank": "HUD/Ranks/Own:RankUI",
              "navigationPrefab": "Templates/Match/NavigationMarker",
              "panelPlayerNavigation": "HUD/Navigation:RectTransform", "audioClipKill": "Sounds/kill",
              "killAnnouncementBackground": "HUD/KillAnnouncement/Background:Image",
              "killAnnouncementTextTitles": ["HUD/KillAnnouncement/Title:Text"],
              "killAnnouncementTextValue": "HUD/KillAnnouncement/Value:Text",
              "killAnnouncements": ["kill_1", "kill_2", "kill_3", "kill_4", "kill_5", "kill_6", "kill_7"]})
    if mode == "stay":
        r["type"] = "StayFlowController"
        return r
    r.update({"type": "ClassicFlowController", "sfxWin": "Sounds/win", "sfxLose": "Sounds/lose",
              "panelRevive": "HUD/Revive:RectTransform", "canvasGroupPanelRevive": "HUD/Revive:CanvasGroup",
              "iconReviveCircle": "HUD/Revive/Ring/Fill:Image",
              "panelReviveWatchAds": "HUD/Revive/WatchAds:RectTransform",
              "panelReviveCoins": "HUD/Revive/Coins:RectTransform",
              "textReviveCoinsAmount": "HUD/Revive/Coins/OnReviveByCoinClicked/Label:Text"})
    return r


TITLES = {"classic": "The Classic mode", "solo": "The Solo mode", "stay": "The Stay mode"}
os.makedirs(OUT, exist_ok=True)
for mode in ("classic", "solo", "stay"):
    component = refs(mode)
    component = {"type": component.pop("type"), **component}
    doc = {"template": {"name": mode, "components": [component], "children": [hud(mode, ":" + component["type"])]}}
    with open(os.path.join(OUT, mode + ".yaml"), "w") as out:
        out.write(f"# {TITLES[mode]}: its flow and head-up display. Made by tools/art/modes.py.\n" + yaml(doc) + "\n")
