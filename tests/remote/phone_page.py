#!/usr/bin/python3
"""The phone page in a real browser against the real program: pair through the address's
fragment, press the page's buttons and see the prompt react; the page reconnects by itself when
the program comes back. Usage: phone_page.py path/to/lectavo (on an X display)."""
import json
import math
import os
import random
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.common.exceptions import StaleElementReferenceException, TimeoutException
from selenium.webdriver.support.ui import WebDriverWait

TOKEN = "0f1e2d3c4b5a69788796a5b4c3d2e1f0"
STORY_LINES = {20: "Opening", 120: "Middle [0:20]", 220: "Close"}
program = sys.argv[1]
failures = 0


def ok(what):
    print("ok -", what, flush=True)


def fail(what):
    global failures
    failures += 1
    print("FAIL:", what, flush=True)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


home = tempfile.mkdtemp()
port = free_port()
os.makedirs(os.path.join(home, "config", "Lectavo"))
with open(os.path.join(home, "config", "Lectavo", "Lecta2.0.ini"), "w") as f:
    f.write("[Remote]\nEnabled=True\nPort=%d\nNetwork=False\nToken=%s\n" % (port, TOKEN))
script = os.path.join(home, "script.txt")
with open(script, "w") as f:
    for i in range(1, 301):
        # Three stories: "#" lines of a text script are its markers.
        if i in STORY_LINES:
            f.write("# %s\n" % STORY_LINES[i])
        f.write("Paragraph %d of a script long enough to scroll for a while.\n" % i)
env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"))
env.pop("QT_QPA_PLATFORM", None)


def start_program():
    p = subprocess.Popen([program, script], env=env)
    for _ in range(150):
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
            return p
        except OSError:
            time.sleep(0.1)
    p.kill()
    sys.exit("FAIL: the program's remote did not start")


def api(method, path, body=None):
    request = urllib.request.Request("http://127.0.0.1:%d%s" % (port, path), method=method,
                                     data=None if body is None else json.dumps(body).encode(),
                                     headers={"Authorization": "Bearer " + TOKEN})
    with urllib.request.urlopen(request, timeout=5) as reply:
        return json.loads(reply.read())


def show_prompt():
    # The server listens a moment before the main window is up; until then the program refuses
    # to show the prompt (400), as it refuses actions while a dialog is open.
    for _ in range(100):
        try:
            api("POST", "/api/show")
            return
        except urllib.error.HTTPError as error:
            if error.code != 400:
                raise
            time.sleep(0.1)
    sys.exit("FAIL: the program never accepted Show")


def wait_state(what, predicate):
    for _ in range(50):
        state = api("GET", "/api/state")
        if predicate(state):
            ok(what)
            return
        time.sleep(0.1)
    fail("%s: the prompt's state is %s" % (what, state))


def duration(seconds):
    """Whole seconds as m:ss, or h:mm:ss from an hour on; a dash where the state has none."""
    if seconds is None:
        return "–"
    whole = int(math.floor(max(0.0, seconds) + 0.5))
    h, m, s = whole // 3600, whole // 60 % 60, whole % 60
    return "%d:%02d:%02d" % (h, m, s) if h else "%d:%02d" % (whole // 60, s)


def words_per_minute(wpm):
    return "–" if wpm is None else str(int(math.floor(wpm + 0.5)))


def page_times(b):
    return tuple(b.find_element(By.ID, i).text for i in ("elapsed", "left", "wpm"))


def check_times(what):
    """The page's reading time is the state's, as the program sends it (the prompt stands still)."""
    state = api("GET", "/api/state")
    expected = (duration(state["elapsed"]), duration(state["left"]), words_per_minute(state["wpm"]))
    try:
        WebDriverWait(browser, 10).until(lambda b: page_times(b) == expected)
        ok("%s: the page shows elapsed %s, left %s, %s wpm" % ((what,) + expected))
    except TimeoutException:
        fail("%s: the page shows %s, the state %s" % (what, page_times(browser), state))
    return state


program_process = start_program()
show_prompt()
api("POST", "/api/speed", {"value": 10})

options = Options()
options.add_argument("--no-sandbox")
options.add_argument("--user-data-dir=" + os.path.join(home, "chromium"))
options.add_argument("--window-size=420,900")
options.binary_location = shutil.which("chromium")
browser = webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)
try:
    wait = WebDriverWait(browser, 10)
    browser.get("http://127.0.0.1:%d/#%s" % (port, TOKEN))
    wait.until(lambda b: b.find_element(By.ID, "link").text == "connected")
    ok("the page paired with the code in its address")
    wait.until(lambda b: b.find_element(By.ID, "speed").text == "10")
    ok("the page shows the speed")

    def press(button):
        browser.find_element(By.ID, button).click()

    press("btn-faster")
    wait_state("Faster on the page is one step faster", lambda s: s["speed"] == 11)
    press("btn-slower")
    press("btn-slower")
    wait_state("Slower twice is two steps slower", lambda s: s["speed"] == 9)
    press("btn-forward")
    wait_state("Forward starts the run", lambda s: s["scrolling"] and s["speed"] == 9)
    wait.until(lambda b: b.find_element(By.ID, "state").text == "forward")
    ok("the page shows the run")
    wait.until(lambda b: b.find_element(By.ID, "elapsed").text not in ("–", "0:00"))
    ok("the page's clock runs while the prompt scrolls")
    press("btn-stop")
    wait_state("Stop stops it", lambda s: not s["scrolling"])
    state = check_times("stopped at 9")
    if state["left"] is None or state["wpm"] is None or state["elapsed"] <= 0:
        fail("a stopped run at 9 has an elapsed time, a time left and words per minute: %s" % state)
    api("POST", "/api/speed", {"value": 0})
    state = check_times("at speed 0")
    if state["left"] is not None or state["wpm"] is not None:
        fail("at speed 0 nothing is left and no words pass: %s" % state)
    press("btn-end")
    wait_state("End goes to the end", lambda s: s["position"] > 0.95)
    wait.until(lambda b: b.find_element(By.ID, "position").text == "100%")
    ok("the page shows the position")
    press("btn-top")
    wait_state("Top goes to the top", lambda s: s["position"] == 0)

    # The running order: a row for each story, with its read time and, for a target, how far
    # over or under; the buttons and the rows go from story to story.
    # The page draws the list afresh on every state push: a row read while it is replaced is read
    # again.
    def story_rows(b):
        while True:
            try:
                return [(li.get_attribute("class") or "", li.text.replace("\n", " "))
                        for li in b.find_elements(By.CSS_SELECTOR, "#story-list li")]
            except StaleElementReferenceException:
                continue

    def expected_rows(s):
        rows = []
        for i, story in enumerate(s["markers"]):
            text = "%d %s %s" % (i + 1, story["name"], duration(story["seconds"]))
            if story["target"] is not None:
                text += " [%s]" % duration(story["target"])
            if story["target"] is not None and story["seconds"] is not None:
                off = story["seconds"] - story["target"]
                text += " " + ("on time" if abs(off) < 0.5 else
                               "+%s over" % duration(off) if off > 0 else "-%s under" % duration(-off))
            mark = "on-air" if i == s["marker"] else "next" if i == (s["marker"] + 1 if s["marker"] is not None else 0) else ""
            rows.append((mark, text))
        return rows

    def check_stories(what):
        state = api("GET", "/api/state")
        try:
            WebDriverWait(browser, 10).until(lambda b: story_rows(b) == expected_rows(state))
            ok("%s: the running order shows %s" % (what, story_rows(browser)))
        except TimeoutException:
            fail("%s: the page shows %s, the state %s" % (what, story_rows(browser), expected_rows(state)))

    if browser.find_element(By.ID, "stories").is_displayed() and len(api("GET", "/api/state")["markers"]) == 3:
        ok("the page shows the running order of the script's three stories")
    else:
        fail("the running order is not shown: %s" % api("GET", "/api/state")["markers"])
    check_stories("at the top, at speed 0")
    api("POST", "/api/speed", {"value": 9})
    check_stories("at the top, at speed 9")

    def at_story(index):
        return lambda s: s["marker"] == index and s["paragraph"] == s["markers"][index]["paragraph"]

    press("btn-next-story")
    wait_state("Next story goes to the first story", at_story(0))
    press("btn-next-story")
    wait_state("Next story again: the second", at_story(1))
    check_stories("at the second story")
    browser.find_element(By.CSS_SELECTOR, "#story-list li[data-index='2']").click()
    wait_state("a press on the third row goes to it", at_story(2))
    press("btn-previous-story")
    wait_state("Previous story: the second", at_story(1))
    press("btn-forward")
    wait_state("the run starts", lambda s: s["scrolling"])
    press("btn-next-story")
    wait_state("while it runs, Next story goes to the third and the run goes on",
               lambda s: at_story(2)(s) and s["scrolling"] and s["speed"] == 9)
    press("btn-stop")
    press("btn-top")
    wait_state("Top again", lambda s: s["position"] == 0)

    press("btn-mirror")
    wait_state("Mirror mirrors the prompt", lambda s: s["mirrored"])
    press("btn-toolbar")
    wait_state("Toolbar hides the toolbar", lambda s: s["toolbarHidden"])
    browser.execute_script(
        "const s = document.getElementById('speed-control'); s.value = '-25';"
        "s.dispatchEvent(new Event('change'));")
    wait_state("the speed control sets the speed", lambda s: s["speed"] == -25)
    press("btn-end")  # a reverse run needs room above it
    wait_state("End again", lambda s: s["position"] > 0.95)
    press("btn-reverse")
    wait_state("Reverse keeps a reverse speed and starts", lambda s: s["scrolling"] and s["speed"] == -25)
    press("btn-stop")

    # The program goes away and comes back: the page finds it again by itself.
    program_process.kill()
    program_process.wait()
    wait.until(lambda b: b.find_element(By.ID, "link").text != "connected")
    ok("the page noticed the lost connection")

    def opacity(element_id):
        return float(browser.execute_script(
            "return getComputedStyle(document.getElementById(arguments[0])).opacity;", element_id))

    # What the page shows now is what the prompt did then: dimmed, with the time it was true.
    if opacity("status") < 0.6 and browser.find_element(By.ID, "speed").text == "-25":
        ok("the values from before are still shown, dimmed (opacity %.1f)" % opacity("status"))
    else:
        fail("the values are shown as live: opacity %.1f, speed %s"
             % (opacity("status"), browser.find_element(By.ID, "speed").text))
    since = browser.find_element(By.ID, "since")
    page_clock = browser.execute_script(
        "const d = new Date(); return [d.getHours(), d.getMinutes(), d.getSeconds()];")
    shown_at = re.search(r"(\d\d):(\d\d):(\d\d)", since.text)
    if since.is_displayed() and shown_at:
        age = (page_clock[0] * 3600 + page_clock[1] * 60 + page_clock[2]) - \
            (int(shown_at.group(1)) * 3600 + int(shown_at.group(2)) * 60 + int(shown_at.group(3)))
        if 0 <= age % 86400 < 60:
            ok("the page says when its values were last true: %s" % since.text)
        else:
            fail("the time of the last state is %d s off: %s" % (age, since.text))
    else:
        fail("the page does not say its values are old: %r" % since.text)
    # A press now reaches nothing, and the page says so.
    press("btn-faster")
    notice = browser.find_element(By.ID, "notice").text
    if "not sent" in notice and "unsent" in browser.find_element(By.ID, "btn-faster").get_attribute("class"):
        ok("a press while reconnecting says it was not sent: %s" % notice)
    else:
        fail("a press while reconnecting says %r" % notice)

    program_process = start_program()
    show_prompt()
    WebDriverWait(browser, 20).until(lambda b: b.find_element(By.ID, "link").text == "connected")
    ok("the page reconnected by itself")
    try:
        WebDriverWait(browser, 10).until(lambda b: opacity("status") == 1.0 and not since.is_displayed())
        ok("its values are live again")
    except TimeoutException:
        fail("after reconnecting the values still look stale: opacity %.1f, %r" % (opacity("status"), since.text))
    state = api("GET", "/api/state")
    try:
        WebDriverWait(browser, 10).until(lambda b: b.find_element(By.ID, "speed").text == str(state["speed"]))
        ok("the page shows the new run's speed, %d: the press while away was not sent later" % state["speed"])
    except TimeoutException:
        fail("the page shows speed %s, the program %d" % (browser.find_element(By.ID, "speed").text, state["speed"]))
    if "unsent" in browser.find_element(By.ID, "btn-faster").get_attribute("class"):
        fail("the button still says its press was not sent")
    press("btn-faster")
    wait_state("and steers again", lambda s: s["speed"] == 11)

    # Without the code the page pairs with nothing.
    browser.get("http://127.0.0.1:%d/" % port)
    wait.until(lambda b: b.find_element(By.ID, "hint").is_displayed())
    ok("without the code the page asks for it")
finally:
    browser.quit()
    program_process.kill()
    program_process.wait()
    shutil.rmtree(home, ignore_errors=True)

if failures:
    sys.exit("%d check(s) failed" % failures)
