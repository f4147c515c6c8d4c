#!/usr/bin/env python3
"""The program's page in headless Chromium, opened from disk and typed into as a person types.

Each dialogue of the tables that a keyboard can type is typed a line at a time, each line once
the page waits for it, and the page's text must be what a terminal shows for the same typing
of the native program: its output with each line echoed where it was typed. Then a paste of a
whole dialogue, Ctrl+D at a prompt, Stop during a long table, a key answered while a long
table runs, Ctrl+C, at most one paint a frame, and no request beyond the page's own file.

The same page with WebAssembly's promise integration taken from it, as a browser that lacks it
runs it, by Asyncify: a few dialogues, and Stop during a long table. Firefox ESR, where it is
installed, opens the page too, driven through its own WebDriver BiDi: a few dialogues typed
there give the same text.

Usage: web_page_test.py PAGE NATIVE_PROGRAM PRINT_DIALOGUES
"""

import array
import fcntl
import json
import os
import platform
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import termios
import time

import wsproto
import wsproto.events
from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

# The dialogues typed in Firefox, and by Asyncify, which show that each runs the page as
# Chromium does with the promise integration.
FEW_DIALOGUES = 8

# Far beyond any step of a dialogue on a loaded machine: only a page that never answers meets it.
STEP_SECONDS = 120

# What no request fetches from elsewhere: the Worker's script, made by the page from its own
# text, data the page holds, and the browser's own pages.
BROWSERS_OWN = ('blob:', 'data:', 'chrome://', 'chrome-untrusted://', 'chrome-extension://',
                'devtools://')

# The number of read(2) on this machine's processor, as /proc/PID/syscall shows it.
READ_CALL = {'x86_64': '0', 'aarch64': '63', 'i686': '3', 'armv7l': '3'}[platform.machine()]


def typable(text):
    """True where a keyboard types the text: printable ASCII, blanks and line ends."""
    return all(character == '\n' or ' ' <= character <= '~' for character in text)


def typed_lines(text):
    """The input as a person types it: each line with its line end, a last one without."""
    lines = text.split('\n')
    pieces = [line + '\n' for line in lines[:-1]]
    if lines[-1]:
        pieces.append(lines[-1])
    return pieces


def bytes_in_pipe(descriptor):
    count = array.array('i', [0])
    fcntl.ioctl(descriptor, termios.FIONREAD, count, True)
    return count[0]


def waiting_for_input(process, input_descriptor):
    """True once the process is blocked reading standard input, all that was typed read."""
    if bytes_in_pipe(input_descriptor) != 0:
        return False
    try:
        with open('/proc/%d/syscall' % process.pid) as call:
            words = call.read().split()
    except OSError:
        return False
    return len(words) > 1 and words[0] == READ_CALL and words[1] == '0x0'


def terminal_transcript(program, pieces):
    """What a terminal shows for the native program when the pieces are typed one by one, each
    once the program waits for it, and the input then ended: its output, each piece echoed where
    it was typed."""
    process = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    output = process.stdout.fileno()
    os.set_blocking(output, False)
    shown = b''

    def drain():
        nonlocal shown
        while True:
            try:
                block = os.read(output, 65536)
            except BlockingIOError:
                return
            if not block:
                return
            shown += block

    def wait():
        deadline = time.monotonic() + STEP_SECONDS
        while process.poll() is None and not waiting_for_input(process, process.stdin.fileno()):
            drain()
            if time.monotonic() > deadline:
                raise RuntimeError('the native program neither ended nor waited')
            time.sleep(0.001)
        drain()
        return process.poll() is None

    for piece in pieces:
        if not wait():
            break
        shown += piece.encode()
        process.stdin.write(piece.encode())
        process.stdin.flush()
    if wait():
        process.stdin.close()
    os.set_blocking(output, True)
    shown += process.stdout.read()
    process.wait()
    return shown.decode('utf-8', 'replace')


class Page:
    """The page in a fresh headless Chromium."""

    def __init__(self, page):
        self.url = 'file://' + os.path.abspath(page)
        self.profile = tempfile.mkdtemp(prefix='depreciation-page-test-')
        options = webdriver.ChromeOptions()
        for argument in ('--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
                         '--disable-background-networking', '--disable-component-update',
                         '--disable-sync', '--user-data-dir=' + self.profile):
            options.add_argument(argument)
        # Chromium will not start as root with its sandbox; a user's run keeps it.
        if hasattr(os, 'geteuid') and os.geteuid() == 0:
            options.add_argument('--no-sandbox')
        browser = shutil.which('chromium') or shutil.which('chromium-browser')
        if browser:
            options.binary_location = browser
        options.set_capability('goog:loggingPrefs', {'performance': 'ALL'})
        driver = shutil.which('chromedriver')
        self.driver = webdriver.Chrome(options=options,
                                       service=Service(driver) if driver else Service())
        # What the browser asked for of its own before the page was opened.
        self.driver.get_log('performance')

    def close(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)

    def open(self):
        self.driver.get(self.url)
        self.terminal = self.driver.find_element(By.ID, 'terminal')
        self.wait_until(lambda: self.waits() >= 1 or self.ended())

    def status(self):
        return self.driver.find_element(By.ID, 'status').text

    def waits(self):
        return int(self.driver.find_element(By.ID, 'status').get_attribute('data-waits') or 0)

    def ended(self):
        return self.driver.find_element(By.ID, 'restart').is_displayed()

    def text(self):
        # The frame's paint first: the page paints what it was sent once a frame.
        self.driver.execute_script('return new Promise((done) => requestAnimationFrame(done));')
        return self.driver.execute_script('return document.getElementById("terminal").textContent;')

    def wait_until(self, condition, what='the page to answer'):
        deadline = time.monotonic() + STEP_SECONDS
        while not condition():
            if time.monotonic() > deadline:
                raise RuntimeError('gave up waiting for %s; status: %s' % (what, self.status()))
            time.sleep(0.01)

    def type_piece(self, piece):
        """Types one line and Enter, or a last line without its end and Ctrl+D to send it; then
        waits for the program to ask for more, or to end."""
        before = self.waits()
        keys = piece[:-1] + Keys.ENTER if piece.endswith('\n') else piece
        self.terminal.send_keys(keys)
        if not piece.endswith('\n'):
            self.control('d')
        self.wait_until(lambda: self.waits() > before or self.ended())

    def control(self, key):
        webdriver.ActionChains(self.driver).key_down(Keys.CONTROL).send_keys(key).key_up(
            Keys.CONTROL).perform()

    def dialogue(self, pieces):
        self.open()
        for piece in pieces:
            if self.ended():
                break
            self.type_piece(piece)
        if not self.ended():
            self.control('d')
            self.wait_until(self.ended, 'the end of the program')
        return self.text()

    def requests(self):
        """The URLs that the page asked for, its own file and the Worker's blob aside."""
        asked = []
        for entry in self.driver.get_log('performance'):
            message = json.loads(entry['message'])['message']
            if message.get('method') == 'Network.requestWillBeSent':
                url = message['params']['request']['url']
                if url != self.url and not url.startswith(BROWSERS_OWN):
                    asked.append(url)
        return asked


class BiDi:
    """A WebDriver BiDi session over a WebSocket of Firefox's own: commands sent, answers read."""

    def __init__(self, port):
        self.socket = socket.create_connection(('127.0.0.1', port), timeout=STEP_SECONDS)
        self.connection = wsproto.WSConnection(wsproto.ConnectionType.CLIENT)
        self.socket.sendall(self.connection.send(
            wsproto.events.Request(host='127.0.0.1:%d' % port, target='/session')))
        self.next_id = 0
        self.message = ''
        self.answers = {}
        self.accepted = False
        while not self.accepted:
            self.receive()

    def receive(self):
        data = self.socket.recv(65536)
        if not data:
            raise RuntimeError('Firefox closed its WebDriver BiDi connection')
        self.connection.receive_data(data)
        for event in self.connection.events():
            if isinstance(event, wsproto.events.AcceptConnection):
                self.accepted = True
            elif isinstance(event, wsproto.events.TextMessage):
                self.message += event.data
                if event.message_finished:
                    answer = json.loads(self.message)
                    self.message = ''
                    if 'id' in answer:
                        self.answers[answer['id']] = answer

    def command(self, method, **params):
        self.next_id += 1
        self.socket.sendall(self.connection.send(wsproto.events.TextMessage(
            json.dumps({'id': self.next_id, 'method': method, 'params': params}))))
        while self.next_id not in self.answers:
            self.receive()
        answer = self.answers.pop(self.next_id)
        if answer.get('type') == 'error':
            raise RuntimeError('%s: %s' % (method, answer.get('message', answer)))
        return answer['result']


class FirefoxPage(Page):
    """The page in a fresh headless Firefox, driven through WebDriver BiDi, which Firefox
    speaks itself: no driver program between them."""

    # pylint: disable=super-init-not-called
    def __init__(self, page, browser):
        self.url = 'file://' + os.path.abspath(page)
        self.profile = tempfile.mkdtemp(prefix='depreciation-page-test-')
        self.process = subprocess.Popen(
            [browser, '--headless', '--no-remote', '--profile', self.profile,
             '--remote-debugging-port', '0', 'about:blank'],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        port = None
        for line in self.process.stderr:
            found = re.search(r'WebDriver BiDi listening on ws://127\.0\.0\.1:(\d+)', line)
            if found:
                port = int(found.group(1))
                break
        if port is None:
            raise RuntimeError('Firefox did not say where it listens')
        # The rest of what Firefox says goes unread, so that it never waits on a full pipe.
        self.process.stderr.close()
        self.bidi = BiDi(port)
        self.bidi.command('session.new', capabilities={})
        self.context = self.bidi.command('browsingContext.getTree')['contexts'][0]['context']

    def close(self):
        try:
            self.bidi.command('browser.close')
        except (RuntimeError, OSError):
            pass
        try:
            self.process.wait(timeout=STEP_SECONDS)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    def evaluate(self, expression):
        result = self.bidi.command('script.evaluate', expression=expression,
                                   target={'context': self.context}, awaitPromise=True)
        if result.get('type') == 'exception':
            raise RuntimeError('the page threw: %s' % result['exceptionDetails']['text'])
        return result['result'].get('value')

    def open(self):
        self.bidi.command('browsingContext.navigate', context=self.context, url=self.url,
                          wait='complete')
        self.evaluate('document.getElementById("terminal").focus()')
        self.wait_until(lambda: self.waits() >= 1 or self.ended())

    def status(self):
        return self.evaluate('document.getElementById("status").textContent')

    def waits(self):
        return int(self.evaluate('document.getElementById("status").dataset.waits || "0"'))

    def ended(self):
        return self.evaluate('getComputedStyle(document.getElementById("restart")).display'
                             ' !== "none"')

    def text(self):
        return self.evaluate('new Promise((done) => requestAnimationFrame(() => done('
                             'document.getElementById("terminal").textContent)))')

    def keys(self, keys):
        actions = []
        for key in keys:
            actions += [{'type': 'keyDown', 'value': key}, {'type': 'keyUp', 'value': key}]
        self.bidi.command('input.performActions', context=self.context,
                          actions=[{'type': 'key', 'id': 'keyboard', 'actions': actions}])

    def type_piece(self, piece):
        before = self.waits()
        self.keys(piece[:-1] + Keys.ENTER if piece.endswith('\n') else piece)
        if not piece.endswith('\n'):
            self.control('d')
        self.wait_until(lambda: self.waits() > before or self.ended())

    def control(self, key):
        self.bidi.command('input.performActions', context=self.context, actions=[
            {'type': 'key', 'id': 'keyboard', 'actions': [
                {'type': 'keyDown', 'value': Keys.CONTROL}, {'type': 'keyDown', 'value': key},
                {'type': 'keyUp', 'value': key}, {'type': 'keyUp', 'value': Keys.CONTROL}]}])


def dialogues(printer):
    lines = subprocess.run([printer], check=True, capture_output=True).stdout.decode().splitlines()
    pairs = [line.split(' ') for line in lines]
    return [(bytes.fromhex(name).decode(), bytes.fromhex(text).decode('latin-1'))
            for name, text in pairs]


class Skipped(Exception):
    """The rest of the checks is not worth making."""


def type_dialogues(page, native, printer, failures, where, limit=None):
    """Types the dialogues of the tables that a keyboard can type into the page, the first limit
    of them where one is given, each compared with what a terminal shows; the count tried."""
    tried = 0
    for name, text in dialogues(printer):
        if tried == limit:
            break
        if not typable(text):
            continue
        tried += 1
        pieces = typed_lines(text)
        expected = terminal_transcript(native, pieces)
        try:
            shown = page.dialogue(pieces)
        except RuntimeError as error:
            # A page that does not answer would not answer the next dialogue either.
            failures.append('%s, %s: %s' % (where, name, error))
            break
        if shown != expected:
            failures.append('%s, %s: the page shows %r where a terminal shows %r'
                            % (where, name, shown[-300:], expected[-300:]))
    print('typed %d dialogues %s' % (tried, where))
    return tried


def firefox_dialogues(browser, page_path, native, printer, failures):
    """The first few dialogues in Firefox; the count tried."""
    tried = 0
    page = FirefoxPage(page_path, browser)
    try:
        tried = type_dialogues(page, native, printer, failures, 'in Firefox', FEW_DIALOGUES)
    except (RuntimeError, OSError) as error:
        failures.append('Firefox: %s' % error)
    finally:
        page.close()
    return tried


def without_promise_integration(page_path, folder):
    """The page as a browser without WebAssembly's promise integration runs it."""
    with open(page_path) as original:
        text = original.read()
    detection = "const promiseIntegration = typeof WebAssembly.Suspending === 'function';"
    if detection not in text:
        raise RuntimeError('the page does not look for the promise integration')
    path = os.path.join(folder, 'without-promise-integration.html')
    with open(path, 'w') as variant:
        variant.write(text.replace(detection, 'const promiseIntegration = false;'))
    return path


def main():
    page_path, native, printer = sys.argv[1:4]
    failures = []
    checks = 0
    page = Page(page_path)
    try:
        checks = type_dialogues(page, native, printer, failures, 'in Chromium')
        if failures:
            # A page that fails the tables is not worth the longer runs below.
            raise Skipped()
        checks += 5

        # A whole dialogue pasted at once is taken as typed.
        page.open()
        page.driver.execute_script('''
            const data = new DataTransfer();
            data.setData('text/plain', arguments[0]);
            document.getElementById('terminal').dispatchEvent(
                new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));''',
                                   'a 600 60 3\nb 600 60 3\nc\n')
        page.wait_until(page.ended, 'the pasted dialogue to end')
        pasted = page.text()
        expected = terminal_transcript(native, ['a 600 60 3\nb 600 60 3\nc\n'])
        if pasted != expected:
            failures.append('a paste: %r where %r' % (pasted[-300:], expected[-300:]))

        # The page paints at most once a frame, however many pieces of output come: its
        # changes to the screen, counted as the observer's calls, are no more than the frames
        # that the page's own clock of frames counts meanwhile, over a million rows that come
        # in some 370 pieces.
        page.open()
        page.driver.execute_script('''
            window.paints = 0;
            window.frames = 0;
            new MutationObserver(() => { window.paints += 1; }).observe(
                document.getElementById('terminal'),
                { characterData: true, childList: true, subtree: true });
            const tick = () => { window.frames += 1; requestAnimationFrame(tick); };
            requestAnimationFrame(tick);''')
        page.terminal.send_keys('a 1000000 0 1000000' + Keys.ENTER)
        page.wait_until(lambda: page.waits() >= 2, 'the million rows')
        paints, frames = page.driver.execute_script('return [window.paints, window.frames];')
        if paints > frames + 2:
            failures.append('the page painted %d times in %d frames' % (paints, frames))

        # Stop during a long table ends it, and Enter starts afresh.
        page.open()
        page.terminal.send_keys('a 2147483647 0 2147483647' + Keys.ENTER)
        page.wait_until(lambda: page.text().count('\t$1.00\t') > 1000, 'the long table\'s rows')
        page.driver.find_element(By.ID, 'stop').click()
        page.wait_until(page.ended, 'Stop to end the program')
        if not page.status().startswith('Stopped'):
            failures.append('Stop: the status says %r' % page.status())
        page.terminal.send_keys(Keys.ENTER)
        page.wait_until(lambda: page.waits() >= 1, 'a fresh start')
        if page.text() != terminal_transcript(native, [])[:len(page.text())]:
            failures.append('a fresh start: %r' % page.text())

        # A key typed while the longest table runs is shown at once among its rows, as a
        # terminal echoes it, while the rows go on; Ctrl+C then stops the program. The rows pass the
        # scrollback faster than a test can look, so the page's own changes are watched.
        page.open()
        page.driver.execute_script('''
            window.echoSeen = false;
            new MutationObserver((records) => {
              for (const record of records) {
                const nodes = record.type === 'characterData' ? [record.target] : record.addedNodes;
                for (const node of nodes) {
                  if ((node.data || '').includes('x')) {
                    window.echoSeen = true;
                  }
                }
              }
            }).observe(document.getElementById('terminal'),
                       { characterData: true, childList: true, subtree: true });''')
        page.terminal.send_keys('a 2147483647 0 2147483647' + Keys.ENTER)
        page.wait_until(lambda: page.text().count('\t$1.00\t') > 1000, 'the long table\'s rows')
        page.terminal.send_keys('x')
        page.wait_until(lambda: page.driver.execute_script('return window.echoSeen;'),
                        'the echo of a key typed during the table')
        if page.ended():
            failures.append('the table had ended before the key was shown')
        page.control('c')
        page.wait_until(page.ended, 'Ctrl+C to end the program')
        requests = page.requests()
        if requests:
            failures.append('the page asked for %s' % requests)

        # By Asyncify: the dialogues, and Stop during a long table, which unwinds at no read.
        page.url = 'file://' + without_promise_integration(page_path, page.profile)
        checks += type_dialogues(page, native, printer, failures, 'by Asyncify', FEW_DIALOGUES) + 1
        page.open()
        page.terminal.send_keys('a 2147483647 0 2147483647' + Keys.ENTER)
        page.wait_until(lambda: page.text().count('\t$1.00\t') > 1000,
                        'the long table\'s rows by Asyncify')
        page.driver.find_element(By.ID, 'stop').click()
        page.wait_until(page.ended, 'Stop to end the program by Asyncify')
    except RuntimeError as error:
        failures.append(str(error))
    except WebDriverException as error:
        # A page too busy to answer the browser's driver fails as one that does not answer.
        failures.append('the browser gave up on the page: %s' % error.msg.splitlines()[0])
    except Skipped:
        pass
    finally:
        page.close()
    browser = shutil.which('firefox-esr') or shutil.which('firefox')
    if browser is None:
        print('note: no Firefox here, so the page was tried in Chromium alone')
    elif not failures:
        checks += firefox_dialogues(browser, page_path, native, printer, failures)
    for failure in failures:
        print('FAILED: ' + failure)
    print('%d passed, %d failed' % (max(checks - len(failures), 0), len(failures)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
