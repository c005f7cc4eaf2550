#!/usr/bin/env python3
"""Screenshots of both programs in headless Chromium, at the worked example's
page: docs/images/web-talmeris.png and docs/images/web-quorvan.png on a
desktop, and docs/images/web-PROGRAM-phone-portrait.png, -phone-landscape.png
and -phone-keyboard.png on a phone (390x844, 844x390, and 844x250: sideways
with the keyboard up; touch).

usage: tools/web/screenshots.py [SITE] [HEADLESS_SCREEN]
(defaults build-web/site and build/tests/robustness/headless_screen)
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))

from browser import Browser, SiteServer  # noqa: E402
from web_e2e import PROGRAMS, Driver, reach_question  # noqa: E402

WORKED_EXAMPLES = {"talmeris": ["John Doe", "1950", "MAR", "10", "1950", "MAR"],
                   "quorvan": ["john doe", "1950", "mar", "10", "1990", "MARCH", "10"]}
# 9x16 cells, the PC's own, with the bar above the screen; then a phone,
# the last with its keyboard up: 250 of its screen's 390 pixels left, the
# text input focused.
VIEWS = [("", 740, 460, False, None), ("-phone-portrait", 390, 844, True, None),
         ("-phone-landscape", 844, 390, True, None), ("-phone-keyboard", 844, 250, True, (844, 390))]


def main(arguments):
    site = os.path.abspath(arguments[1] if len(arguments) > 1 else "build-web/site")
    headless = os.path.abspath(arguments[2] if len(arguments) > 2
                               else "build/tests/robustness/headless_screen")
    for kind, answers in WORKED_EXAMPLES.items():
        for suffix, width, height, phone, screen in VIEWS:
            with SiteServer(site) as server, Browser(width=width, height=height) as browser:
                if phone:
                    browser.emulate(width, height, phone=True, screen=screen)
                driver = Driver(browser, server, PROGRAMS[kind], headless)
                reach_question(driver, answers)
                driver.wait_for_model()
                if screen:
                    browser.evaluate("document.getElementById('typing').focus()")
                    browser.evaluate("new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)))")
                path = os.path.join(ROOT, "docs", "images", "web-%s%s.png" % (kind, suffix))
                browser.screenshot(path)
                print(os.path.normpath(path))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
