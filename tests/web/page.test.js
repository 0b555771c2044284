// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The page in a real browser, Debian's Chromium driven by playwright-core,
// opened from file:// as a Windows user opens it: a file set on the input
// and one dropped on the page, the mode switched, a value typed, each of
// the window's files downloaded and compared with veltral-convert's, and
// beside that no network request at all and no pause of the page's event
// loop over 100 ms while a million samples load. Run by node --test with
//   VELTRAL_PAGE     the page, build-web/veltral.html
//   VELTRAL_CONVERT  the native program, build/cli/veltral-convert
//   VELTRAL_EXAMPLES the examples/ folder
//   CHROMIUM         the browser (default /usr/bin/chromium)
// and playwright-core where require finds it (NODE_PATH).
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {spawnSync} = require('node:child_process');
const {pathToFileURL} = require('node:url');
const {chromium} = require('playwright-core');

const pageUrl = pathToFileURL(process.env.VELTRAL_PAGE).href;
const convertPath = process.env.VELTRAL_CONVERT;
const examples = process.env.VELTRAL_EXAMPLES;
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'veltral-page-'));

function convert(file, args) {
    const run = spawnSync(
        convertPath, ['-j', '1', '-q', ...args, path.basename(file)],
        {cwd: path.dirname(file), maxBuffer: 1 << 30});
    assert.equal(run.status, 0, run.stderr.toString());
    return run.stdout;
}

let browser;
let context;
let page;
const requests = [];

test.before(async () => {
    browser = await chromium.launch({
        executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
        // Chromium's sandbox does not run as root.
        chromiumSandbox: typeof process.getuid === 'function' && process.getuid() !== 0,
    });
    context = await browser.newContext({acceptDownloads: true});
    page = await context.newPage();
    page.on('request', (request) => requests.push(request.url()));
    page.on('pageerror', (error) => requests.push('error: ' + error.message));
    // The longest time between two turns of the page's event loop.
    await page.addInitScript(() => {
        window.longestPause = 0;
        let last = performance.now();
        const tick = () => {
            const now = performance.now();
            window.longestPause = Math.max(window.longestPause, now - last);
            last = now;
            setTimeout(tick, 0);
        };
        setTimeout(tick, 0);
    });
    await page.goto(pageUrl);
});

test.after(async () => {
    await browser.close();
    fs.rmSync(folder, {recursive: true, force: true});
});

async function loaded(count) {
    await page.getByRole('status').filter({hasText: String(count)}).waitFor();
}

// The text of grid row `row` (from 1): its four cells.
async function gridRow(row) {
    return page
        .locator(
            `[role=row][aria-rowindex="${row + 1}"] [role=gridcell], ` +
            `[role=row][aria-rowindex="${row + 1}"] [role=rowheader]`)
        .allTextContents();
}

async function download(click) {
    const [file] = await Promise.all([page.waitForEvent('download'), click()]);
    return {name: file.suggestedFilename(), bytes: fs.readFileSync(await file.path())};
}

test('a file set on the input fills the table in the mode chosen', async () => {
    const sine = path.join(examples, 'sine.dat');
    await page.locator('input[type=file]').setInputFiles(sine);
    await loaded(32);
    const grid = convert(sine, ['-f', 'grid']).toString().split('\n');
    const cells = await gridRow(2);
    assert.deepEqual(cells, grid[1].split('\t'));

    await page.getByRole('radio', {name: 'Усечение'}).check();
    const truncated = convert(sine, ['-m', 'trunc', '-f', 'grid']).toString().split('\n');
    await page.waitForFunction(
        (hex) => document.getElementById('cell-1-2').textContent === hex,
        truncated[1].split('\t')[2]);
    assert.deepEqual(await gridRow(2), truncated[1].split('\t'));
    await page.getByRole('radio', {name: 'Округление'}).check();
});

test(
    'the window\'s three files download under their names, as veltral-convert writes them',
    async () => {
        const sine = path.join(examples, 'sine.dat');
        const files = [
            ['Сохранить HEX', 'sine-hex.dat', 'hex'], ['Сохранить BIN', 'sine-bin.dat', 'bin'],
            ['Сохранить табл.', 'sine-tab.dat', 'table']
        ];
        for (const [caption, name, format] of files) {
            const file = await download(() => page.getByRole('button', {name: caption}).click());
            assert.equal(file.name, name);
            assert.ok(file.bytes.equals(convert(sine, ['-f', format])), caption);
        }
    });

test('another word and format from the output panel', async () => {
    const sine = path.join(examples, 'sine.dat');
    await page.getByText('Слово').click();
    await page.getByLabel('Разрядов', {exact: true}).selectOption('18');
    await page.getByLabel('Код', {exact: true}).selectOption('tc');
    await page.getByLabel('Режим округления').selectOption('convergent');
    await page.getByText('Выходной файл').click();
    await page.getByLabel('Формат').selectOption('coe');
    await page.getByLabel('Основание').selectOption('dec');
    const file =
        await download(() => page.getByRole('button', {name: 'Сохранить', exact: true}).click());
    assert.equal(file.name, 'sine.coe');
    assert.ok(file.bytes.equals(convert(
        sine,
        ['--bits', '18', '--code', 'tc', '-m', 'convergent', '-f', 'coe', '--radix', 'dec'])));
    // Back to the window's word.
    await page.getByLabel('Разрядов', {exact: true}).selectOption('16');
    await page.getByLabel('Код', {exact: true}).selectOption('sm');
    await page.getByLabel('Режим округления').selectOption('round');
});

test('the plot\'s response downloads as veltral-convert --response writes it', async () => {
    const sine = path.join(examples, 'sine.dat');
    await page.getByText('График').click();
    await page.getByRole('tab', {name: 'АЧХ'}).click();
    await page.locator('#responseFigures').filter({hasText: 'largest difference'}).waitFor();
    const file = await download(() => page.getByRole('button', {name: 'Сохранить АЧХ'}).click());
    assert.equal(file.name, 'sine-response.txt');
    assert.ok(file.bytes.equals(convert(sine, ['--response', '4096'])));
    // A legend entry hides its curve and says so.
    const entry = page.getByRole('button', {name: 'Разность'});
    await entry.click();
    assert.equal(await entry.getAttribute('aria-pressed'), 'false');
    await entry.click();
    await page.getByRole('tab', {name: 'Отсчёты'}).click();
    await page.getByText('График').click();
});

test('a value typed converts as it is typed, in the mode of the moment', async () => {
    await page.getByRole('button', {name: 'Значение'}).click();
    const dec = page.locator('#txtDec');
    await dec.fill('');
    await dec.pressSequentially('-0.25');
    await page.waitForFunction(() => document.getElementById('txtHex').value === '0xA000');
    assert.equal(await page.locator('#txtBin').inputValue(), '1010000000000000');
    await page.getByRole('radio', {name: 'Усечение'}).check();
    await dec.fill('0.1');
    await page.waitForFunction(() => document.getElementById('txtHex').value === '0x0CCC');
    // Text that is no number leaves the words as they are.
    await dec.fill('0,5');
    await page.waitForTimeout(200);
    assert.equal(await page.locator('#txtHex').inputValue(), '0x0CCC');
    await page.getByRole('radio', {name: 'Округление'}).check();
});

test('a dropped file loads, and a bad token is told with its file and line', async () => {
    const drop = async (name, text) => {
        const transfer = await page.evaluateHandle(([fileName, content]) => {
            const data = new DataTransfer();
            data.items.add(new File([content], fileName));
            return data;
        }, [name, text]);
        await page.dispatchEvent('main', 'drop', {dataTransfer: transfer});
    };
    await drop('drop.dat', '0.5\n-0.25\n0.125\n');
    await loaded(3);
    assert.equal(await page.locator('#fileName').inputValue(), 'drop.dat');
    await drop('bad.dat', '0.5\n\nabc\n');
    await page.getByRole('alert').filter({hasText: 'bad.dat:3'}).first().waitFor();
    assert.equal(
        (await page.locator('#message').textContent()),
        'bad.dat:3: \'abc\' is not a valid floating point value');
    // The table keeps the samples of the last good file.
    assert.deepEqual(await gridRow(2), ['2', '-0.25', '0xA000', '1010000000000000']);
});

test('a million samples load without a pause of the page over 100 ms', async () => {
    const lines = [];
    for (let i = 0; i < 1000000; ++i) lines.push((Math.sin(i / 1000) * 0.999).toPrecision(16));
    const file = path.join(folder, 'million.dat');
    fs.writeFileSync(file, lines.join('\n') + '\n');
    await page.evaluate(() => {
        window.longestPause = 0;
    });
    await page.locator('input[type=file]').setInputFiles(file);
    await loaded(1000000);
    const hex = await download(() => page.getByRole('button', {name: 'Сохранить HEX'}).click());
    assert.ok(hex.bytes.equals(convert(file, ['-f', 'hex'])));
    const pause = await page.evaluate(() => window.longestPause);
    assert.ok(pause <= 100, `the longest pause was ${pause.toFixed(1)} ms`);
});

test('a load cancelled leaves the table as it was', async () => {
    const row = await gridRow(2);
    const file = path.join(folder, 'halves.dat');
    fs.writeFileSync(file, '0.5\n'.repeat(2000000));
    // Cancelled as soon as it began, before its bar shows.
    await page.locator('input[type=file]').setInputFiles(file);
    await page.evaluate(() => document.getElementById('cancel').click());
    await page.waitForFunction(() => document.getElementById('progress').hidden);
    await page.waitForTimeout(300);
    assert.equal(await page.getByRole('status').textContent(), 'Отсчётов: 1000000');
    assert.deepEqual(await gridRow(2), row);
});

test('the page is one file of at most 400 kB', () => {
    const size = fs.statSync(process.env.VELTRAL_PAGE).size;
    assert.ok(size <= 400000, `the page has ${size} bytes`);
});

test('the page made no request beyond itself', () => {
    const own = requests.filter(
        (url) => url !== pageUrl && !url.startsWith('blob:') && !url.startsWith('data:'));
    assert.deepEqual(own, []);
});
