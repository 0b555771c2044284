// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// Screenshots of the page for a look, in Debian's Chromium:
//   node screenshots.js PAGE SAMPLE_FILE FOLDER
// writes FOLDER/page-empty.png, page-loaded.png (the file loaded, the Value
// window open, the word and output panels open), page-plot.png,
// page-response.png and page-english.png. playwright-core must be where
// require finds it (NODE_PATH).
'use strict';

const path = require('node:path');
const {pathToFileURL} = require('node:url');
const {chromium} = require('playwright-core');

const [page, sampleFile, folder] = process.argv.slice(2);

(async () => {
    const browser = await chromium.launch({
        executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
        chromiumSandbox: typeof process.getuid === 'function' && process.getuid() !== 0,
    });
    const tab = await browser.newPage({viewport: {width: 1000, height: 760}});
    const shot = (name) => tab.screenshot({path: path.join(folder, name), fullPage: true});
    await tab.goto(pageUrl(page));
    await tab.getByText('Один поток').or(tab.getByText(/Потоков/)).waitFor();
    await shot('page-empty.png');
    await tab.locator('input[type=file]').setInputFiles(sampleFile);
    await tab.getByRole('status').filter({hasText: 'Отсчётов'}).waitFor();
    await tab.getByRole('button', {name: 'Значение'}).click();
    await tab.locator('#txtDec').fill('0.1');
    await tab.waitForFunction(() => document.getElementById('txtHex').value.startsWith('0x'));
    await tab.locator('#grid').focus();
    await shot('page-loaded.png');
    await tab.getByText('График').click();
    await tab.waitForTimeout(500);
    await tab.locator('#plotPanel').screenshot({path: path.join(folder, 'page-plot.png')});
    await tab.getByRole('tab', {name: 'АЧХ'}).click();
    await tab.locator('#responseFigures').filter({hasText: 'dB'}).waitFor();
    await tab.waitForTimeout(300);
    await tab.locator('#plotPanel').screenshot({path: path.join(folder, 'page-response.png')});
    await tab.getByRole('button', {name: 'English'}).click();
    await shot('page-english.png');
    await browser.close();
})().catch((error) => {
    console.error(error);
    process.exit(1);
});

function pageUrl(name) {
    return /^https?:/.test(name) ? name : pathToFileURL(path.resolve(name)).href;
}
