// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The page's figures, each side by side with the native veltral-convert in
// alternating rounds (run.sh gives the paths):
//   node figures.js PAGE THREADS_URL MODULE CONVERT SAMPLES ROUNDS
// - Chromium, from setting SAMPLES on the page's file input to the HEX
//   download ready, against veltral-convert -j 1 -f hex;
// - the longest pause of the page's event loop during that load, and the
//   renderer's peak memory (its largest VmHWM once done);
// - the module under node, loading and writing the HEX file alone, against
//   veltral-convert -j 1 -f hex;
// - the page on threads served at THREADS_URL, against veltral-convert -j 8
//   (skipped when THREADS_URL is "-").
// Each figure is the median of ROUNDS rounds. playwright-core must be where
// require finds it (NODE_PATH).
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const {spawnSync} = require('node:child_process');
const {pathToFileURL} = require('node:url');
const {chromium} = require('playwright-core');

const [pagePath, threadsUrl, modulePath, convertPath, samples, roundsText] = process.argv.slice(2);
const rounds = Number(roundsText || 3);
const out = fs.mkdtempSync('/tmp/veltral-figures-');
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function native(threads) {
    const start = process.hrtime.bigint();
    const run = spawnSync(
        convertPath,
        ['-q', '-j', String(threads), '-f', 'hex', '-o', path.join(out, 'native.hex'), samples]);
    if (run.status !== 0) throw new Error(run.stderr.toString());
    return Number(process.hrtime.bigint() - start) / 1e6;
}

// The renderers' peak resident memory, in MiB: the largest VmHWM of
// Chromium's renderer processes (the page's worker runs in its renderer).
function rendererPeak() {
    let peak = 0;
    for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
        try {
            const command = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
            if (!command.includes('--type=renderer')) continue;
            const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
            const hwm = /VmHWM:\s+(\d+) kB/.exec(status);
            if (hwm) peak = Math.max(peak, Number(hwm[1]) / 1024);
        } catch (error) {
            // A process that ended meanwhile.
        }
    }
    return peak;
}

async function pageRun(url) {
    const browser = await chromium.launch({
        executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
        chromiumSandbox: typeof process.getuid === 'function' && process.getuid() !== 0,
    });
    try {
        const context = await browser.newContext({acceptDownloads: true});
        const page = await context.newPage();
        await page.addInitScript(() => {
            // The page's own times: the file chosen, the table shown (the
            // status tells its rows), "Сохранить HEX" pressed, the download
            // offered (a link's click), on the page's clock.
            window.times = {};
            document.addEventListener('change', (event) => {
                if (event.target.type === 'file') window.times.chosen = performance.now();
            }, true);
            document.addEventListener('click', (event) => {
                if (event.target.id === 'saveHex') window.times.pressed = performance.now();
            }, true);
            document.addEventListener('DOMContentLoaded', () => {
                const status = document.getElementById('status');
                new MutationObserver(() => {
                    if (/\d/.test(status.textContent)) {
                        window.times.shown = window.times.shown || performance.now();
                    }
                }).observe(status, {subtree: true, childList: true, characterData: true});
            });
            const click = HTMLAnchorElement.prototype.click;
            HTMLAnchorElement.prototype.click = function() {
                if (this.download) window.times.offered = performance.now();
                return click.call(this);
            };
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
        await page.goto(url);
        await page.locator('#threads').filter({hasText: /поток|Поток/}).waitFor();
        const threads = await page.locator('#threads').textContent();
        await page.evaluate(() => {
            window.longestPause = 0;
        });
        await page.locator('input[type=file]').setInputFiles(samples);
        await page.waitForFunction(
            () => window.times.shown, null, {polling: 'raf', timeout: 600000});
        const pause = await page.evaluate(() => window.longestPause);
        const [download] = await Promise.all([
            page.waitForEvent('download', {timeout: 600000}),
            page.getByRole('button', {name: 'Сохранить HEX'}).click(),
        ]);
        // The page's time from the file chosen to the download offered,
        // without the moment between the table shown and the button pressed.
        const times = await page.evaluate(() => window.times);
        const loaded = times.shown - times.chosen;
        const ready = loaded + (times.offered - times.pressed);
        const file = await download.path();
        const same = spawnSync('cmp', ['-s', file, path.join(out, 'native.hex')]).status === 0;
        if (process.env.VERBOSE) console.error('page run', JSON.stringify(times));
        return {loaded, ready, pause, threads, same, memory: rendererPeak()};
    } finally {
        await browser.close();
    }
}

async function nodeRun() {
    const module = await require(modulePath)();
    const fd = fs.openSync(samples, 'r');
    const reader = {
        readAt: (offset, address, count) => fs.readSync(fd, module.HEAPU8, address, count, offset)
    };
    const start = process.hrtime.bigint();
    const loading = new module.Loading(path.basename(samples), reader, fs.fstatSync(fd).size, 1);
    while (loading.step(1 << 26) > 0) {
    }
    const table = loading.table();
    const writing = table.writing({format: 'hex'}, 1);
    let bytes = 0;
    for (let step; (step = writing.step(1 << 22)) >= 0;) {
        bytes += writing.text().length;
        if (step === 0) break;
    }
    const time = Number(process.hrtime.bigint() - start) / 1e6;
    fs.closeSync(fd);
    return {time, bytes};
}

(async () => {
    const figures =
        {native1: [], page: [], pause: [], memory: [], node: [], native8: [], threads: []};
    let threadsSeen = '';
    for (let round = 0; round < rounds; ++round) {
        figures.native1.push(native(1));
        const run = await pageRun(pathToFileURL(path.resolve(pagePath)).href);
        if (!run.same) throw new Error('the page\'s HEX file differs from veltral-convert\'s');
        figures.page.push(run.ready);
        figures.pause.push(run.pause);
        figures.memory.push(run.memory);
        figures.native1.push(native(1));
        figures.node.push((await nodeRun()).time);
        if (threadsUrl !== '-') {
            figures.native8.push(native(8));
            const served = await pageRun(threadsUrl);
            figures.threads.push(served.ready);
            threadsSeen = served.threads;
        }
    }
    const n1 = median(figures.native1);
    const report = [
        `native veltral-convert -j 1 -f hex: ${n1.toFixed(0)} ms`,
        `Chromium, file chosen to HEX download ready: ${median(figures.page).toFixed(0)} ms, ` +
            `${(median(figures.page) / n1).toFixed(2)}x`,
        `node, loading and writing the HEX file: ${median(figures.node).toFixed(0)} ms, ` +
            `${(median(figures.node) / n1).toFixed(2)}x`,
        `longest pause of the page's event loop while loading: ` +
            `${Math.max(...figures.pause).toFixed(1)} ms`,
        `renderer's peak memory: ${Math.max(...figures.memory).toFixed(0)} MiB`,
    ];
    if (threadsUrl !== '-') {
        const n8 = median(figures.native8);
        report.push(`native veltral-convert -j 8 -f hex: ${n8.toFixed(0)} ms`);
        report.push(
            `served page on threads (${threadsSeen}): ${median(figures.threads).toFixed(0)} ms, ` +
            `${(median(figures.threads) / n8).toFixed(2)}x`);
    }
    console.log(report.join('\n'));
    fs.rmSync(out, {recursive: true, force: true});
})().catch((error) => {
    console.error(error);
    process.exit(1);
});
