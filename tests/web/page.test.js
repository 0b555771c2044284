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

// The focused cell's row and column, and whether the whole cell is inside
// the table's scrolled box.
async function activeCell() {
    return page.evaluate(() => {
        const id = document.getElementById('grid').getAttribute('aria-activedescendant');
        const cell = document.getElementById(id);
        const box = document.getElementById('scroller').getBoundingClientRect();
        const own = cell.getBoundingClientRect();
        const [, row, col] = id.split('-').map(Number);
        return {
            row,
            col,
            inView: own.top >= box.top - 0.5 && own.bottom <= box.bottom + 0.5,
        };
    });
}

// The rows the table shows inside its box: their numbers (from 1) and cells.
async function rowsInView() {
    return page.evaluate(() => {
        const box = document.getElementById('scroller').getBoundingClientRect();
        const rows = [];
        for (const row of document.querySelectorAll('#gridView [role=row]')) {
            const own = row.getBoundingClientRect();
            if (own.top < box.top - 0.5 || own.bottom > box.bottom + 0.5) continue;
            rows.push({
                row: Number(row.getAttribute('aria-rowindex')) - 1,
                cells: [...row.children].map((cell) => cell.textContent),
            });
        }
        return rows;
    });
}

// The million samples' table, as veltral-convert writes it: line n - 1
// holds sample n.
let millionGrid;
function millionLines() {
    millionGrid = millionGrid ||
        convert(path.join(folder, 'million.dat'), ['-f', 'grid']).toString().split('\n');
    return millionGrid;
}

test(
    'the keyboard takes the focused cell to any row of a million, and the view with it',
    async () => {
        const grid = millionLines();
        await page.locator('#cell-0-1').click();
        assert.equal(await page.evaluate(() => document.activeElement.id), 'grid');
        const visible = await page.evaluate(() => {
            const scroller = document.getElementById('scroller');
            const row = document.querySelector('#gridView [role=row]');
            return Math.floor(scroller.clientHeight / row.getBoundingClientRect().height);
        });
        const last = 1000000 - 1;
        const steps = [
            ['Control+End', last, 3],
            ['PageUp', last - visible, 3],
            ['ArrowUp', last - visible - 1, 3],
            ['ArrowLeft', last - visible - 1, 2],
            ['Home', last - visible - 1, 0],
            ['ArrowRight', last - visible - 1, 1],
            ['Control+Home', 0, 0],
            ['PageDown', visible, 0],
            ['ArrowDown', visible + 1, 0],
            ['End', visible + 1, 3],
            ['ArrowRight', visible + 1, 3],
            ['ArrowUp', visible, 3],
        ];
        for (const [key, row, col] of steps) {
            await page.keyboard.press(key);
            const cell = await activeCell();
            assert.deepEqual(cell, {row, col, inView: true}, key);
            await page.waitForFunction(
                (id) => document.getElementById(id).textContent !== '', `cell-${row}-0`);
            assert.deepEqual(await gridRow(row + 1), grid[row].split('\t'), key);
        }
        // Moving down a row at a time from the top of the view keeps the
        // cell in view wherever a scroll pixel stands for several rows.
        await page.keyboard.press('Control+End');
        for (let i = 0; i < visible + 3; ++i) await page.keyboard.press('ArrowUp');
        for (let i = 0; i < visible + 3; ++i) {
            await page.keyboard.press('ArrowDown');
            const cell = await activeCell();
            assert.deepEqual(
                cell, {row: last - visible - 2 + i, col: 3, inView: true}, `down ${i}`);
        }
        await page.keyboard.press('Control+Home');
    });

test('the scroll bar reaches every row of a million, the last one too', async () => {
    const grid = millionLines();
    for (const share of [1, 0.5, 0.123457, 0]) {
        // Scrolled, then two frames for the scroll's event to show its rows.
        await page.evaluate(async (at) => {
            const scroller = document.getElementById('scroller');
            scroller.scrollTop = (scroller.scrollHeight - scroller.clientHeight) * at;
            for (let frame = 0; frame < 2; ++frame) {
                await new Promise((resolve) => requestAnimationFrame(resolve));
            }
        }, share);
        await page.waitForFunction(() => {
            const rows = document.querySelectorAll('#gridView [role=row]');
            return [...rows].every(
                (row) => row.lastChild.textContent !== '' ||
                    Number(row.getAttribute('aria-rowindex')) > 1000001);
        });
        const rows = await rowsInView();
        assert.ok(rows.length > 1, String(share));
        for (let i = 0; i < rows.length; ++i) {
            assert.equal(rows[i].row, rows[0].row + i, String(share));
            assert.deepEqual(rows[i].cells, grid[rows[i].row - 1].split('\t'), String(share));
        }
        const first = rows[0].row - 1;
        const range = 1000000 - rows.length;
        // A scroll pixel stands for range / (scroll range) rows here.
        const perPixel = await page.evaluate(() => {
            const scroller = document.getElementById('scroller');
            return 1 / (scroller.scrollHeight - scroller.clientHeight);
        });
        assert.ok(
            Math.abs(first - range * share) <= 1 + range * perPixel, `${share}: row ${first}`);
        if (share === 1) assert.equal(rows[rows.length - 1].row, 1000000);
    }
});

test('"English" switches every caption, and back, leaving the choices as they were', async () => {
    await page.evaluate(() => {
        document.getElementById('wordPanel').open = true;
    });
    await page.getByLabel('Режим округления').selectOption('convergent');
    await page.getByRole('button', {name: 'English'}).click();
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
    for (const caption of ['Save HEX', 'Save BIN', 'Save table', 'Value', 'Русский']) {
        await page.getByRole('button', {name: caption, exact: true}).waitFor();
    }
    await page.getByRole('radio', {name: 'Truncation'}).waitFor();
    await page.getByRole('radio', {name: 'Rounding'}).waitFor();
    assert.equal(await page.getByRole('status').textContent(), 'Samples: 1000000');
    assert.equal(await page.getByLabel('Rounding mode').inputValue(), 'convergent');
    await page.getByRole('button', {name: 'Русский'}).click();
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'ru');
    await page.getByRole('button', {name: 'Сохранить HEX'}).waitFor();
    assert.equal(await page.getByRole('status').textContent(), 'Отсчётов: 1000000');
    assert.equal(await page.getByLabel('Режим округления').inputValue(), 'convergent');
    await page.getByLabel('Режим округления').selectOption('round');
});

test('the report panel shows veltral-convert --stats for the word chosen', async () => {
    const sine = path.join(examples, 'sine.dat');
    await page.locator('input[type=file]').setInputFiles(sine);
    await loaded(32);
    await page.getByText('Статистика').click();
    const run = spawnSync(
        convertPath, ['-j', '1', '-q', '--stats', '-o', path.join(folder, 'stats.out'), 'sine.dat'],
        {cwd: examples});
    assert.equal(run.status, 0, run.stderr.toString());
    await page.locator('#statsText').filter({hasText: /\d/}).waitFor();
    assert.equal(await page.locator('#statsText').textContent(), run.stderr.toString());
    await page.getByText('Статистика').click();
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
