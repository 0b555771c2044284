// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The page's module under node against the native veltral-convert -j 1,
// byte for byte: every example in every format, a generated file of a
// million samples, a table of words and formats over samples chosen where a
// word is decided (ties, ends of the range, overflow, negative zero), the
// errors with their files and lines, the report, --frac auto and typed
// values. Run by node --test with
//   VELTRAL_MODULE   the module, build-web/web/veltral-module.js
//   VELTRAL_CONVERT  the native program, build/cli/veltral-convert
//   VELTRAL_EXAMPLES the examples/ folder
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {spawnSync} = require('node:child_process');

const convertPath = process.env.VELTRAL_CONVERT;
const examples = process.env.VELTRAL_EXAMPLES;
const modulePromise = require(process.env.VELTRAL_MODULE)();
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'veltral-web-'));
process.on('exit', () => fs.rmSync(folder, {recursive: true, force: true}));


// veltral-convert -j 1 on `file` with `args`, run in the file's folder on
// its bare name, so that its messages name the file as the page does.
function convert(file, args) {
    const run = spawnSync(
        convertPath, ['-j', '1', ...args, path.basename(file)],
        {cwd: path.dirname(file), maxBuffer: 1 << 30});
    return {status: run.status, out: run.stdout, err: run.stderr.toString()};
}

// veltral-convert's options for the page's choices.
function optionsOf(c) {
    const args = [];
    if (c.bits !== undefined) args.push('--bits', String(c.bits));
    if (c.frac !== undefined) args.push('--frac', String(c.frac));
    if (c.code) args.push('--code', c.code);
    if (c.mode) args.push('-m', c.mode);
    if (c.overflow) args.push('--overflow', c.overflow);
    if (c.format) args.push('-f', c.format);
    if (c.eol) args.push('--eol', c.eol);
    if (c.header) args.push('--header');
    if (c.name) args.push('--name', c.name);
    if (c.cType) args.push('--c-type', c.cType);
    if (c.radix) args.push('--radix', c.radix);
    if (c.byteOrder) args.push('--byte-order', c.byteOrder);
    return args;
}

// The module's table of `file`, read as the page's worker reads a File:
// through readAt, in small pieces here so that tokens straddle them. With
// several threads the pieces are taken in batches (on one thread all the
// same in this build, which has none).
async function load(file, threads = 1) {
    const m = await modulePromise;
    const fd = fs.openSync(file, 'r');
    const size = fs.fstatSync(fd).size;
    const reader = {
        readAt: (offset, address, count) =>
            fs.readSync(fd, m.HEAPU8, address, Math.min(count, 1000003), offset)
    };
    const loading = new m.Loading(path.basename(file), reader, size, threads);
    let step;
    while ((step = loading.step(1 << 22)) > 0) {
    }
    const result = step < 0 ? {error: loading.error()} : {table: loading.table()};
    loading.delete();
    return result;
}

// The file the module writes for `choices`, or its error.
async function write(table, choices, threads = 1) {
    const writing = table.writing(choices, threads);
    const parts = [];
    let step;
    while ((step = writing.step(1 << 20)) >= 0) {
        parts.push(Buffer.from(writing.text()));
        if (step === 0) break;
    }
    const result = step < 0 ? {error: writing.error()} :
                              {out: Buffer.concat(parts), summary: writing.overflowSummary()};
    writing.delete();
    return result;
}

function sampleFile(name, text) {
    const file = path.join(folder, name);
    fs.writeFileSync(file, text);
    return file;
}

// Without the program's name and the line end: the page's own message.
const message = (stderr) => stderr.replace(/^veltral-convert: /, '').replace(/\n$/, '');

test('every example in every format, the window\'s word', async () => {
    const formats = (await modulePromise).formats().map((f) => f.name);
    assert.ok(formats.length >= 15 && formats.includes('hex') && formats.includes('levels'));
    for (const name of fs.readdirSync(examples).filter((n) => n.endsWith('.dat'))) {
        const {table} = await load(path.join(examples, name));
        for (const format of formats) {
            for (const mode of ['round', 'trunc']) {
                const expected =
                    convert(path.join(examples, name), ['-q', '-m', mode, '-f', format]);
                const got = await write(table, {format, mode});
                assert.equal(expected.status, 0);
                assert.ok(got.out.equals(expected.out), `${name} -f ${format} -m ${mode}`);
            }
        }
        table.delete();
    }
});

// Samples where a word is decided: exact ties of the units of 15 fraction
// bits, both ends of every range and just past them, the negative zero and
// tiny values, many digits, huge and tiny exponents.
const kEdgeSamples =
    [
        '0',
        '-0',
        '0.5',
        '-0.5',
        '1',
        '-1',
        '0.999969482421875',
        '-0.999969482421875',
        '0.0000152587890625',
        '-0.0000152587890625',
        '0.0000457763671875',
        '0.0000762939453125',
        '-0.0000762939453125',
        '0.1',
        '-0.1',
        '0.3333333333333333',
        '0.9999999',
        '-0.99999',
        '1.5',
        '-2',
        '3.75',
        '-3.875',
        '127.5',
        '-128.5',
        '255.5',
        '1e3',
        '-1e-3',
        '2.5e-5',
        '0.12345678901234567890123',
        '1e-320',
        '-1e300',
        '65535.5',
        '32767.25',
        '-32768.75',
        '4294967295.5',
        '9.2233720368547758e18',
        '1.8446744073709552e19',
    ].join('\n') +
    '\n';

// Words and formats: every code, mode and overflow, sizes from 2 to 64
// bits, every format with each of its options.
const kWordTable = [
    {format: 'hex'},
    {format: 'hex', bits: 12, code: 'tc', mode: 'convergent'},
    {format: 'hex', bits: 64, frac: 0, code: 'us', overflow: 'wrap'},
    {format: 'hex', bits: 2, frac: 1, code: 'sm', mode: 'half-odd', overflow: 'wrap'},
    {format: 'bin', bits: 8, frac: 3, code: 'ob', mode: 'floor'},
    {format: 'bin', bits: 24, code: 'tc', mode: 'ceil', eol: 'lf'},
    {format: 'table', bits: 16, frac: 8, code: 'tc', mode: 'nearest'},
    {format: 'table', bits: 32, frac: 16, code: 'sm', mode: 'half-zero', overflow: 'wrap'},
    {format: 'grid', bits: 20, frac: 10, code: 'us', mode: 'half-down', eol: 'crlf'},
    {format: 'grid', mode: 'trunc', overflow: 'wrap'},
    {format: 'values', bits: 53, frac: 50, code: 'tc', mode: 'convergent'},
    {format: 'values', bits: 64, frac: 63, code: 'ob', overflow: 'wrap'},
    {format: 'levels', bits: 12, code: 'tc', mode: 'floor'},
    {format: 'levels', bits: 64, frac: 0, code: 'sm', overflow: 'wrap'},
    {format: 'memh', bits: 18, code: 'tc', header: true},
    {format: 'memb', bits: 5, frac: 2, code: 'us', mode: 'round', header: true},
    {format: 'c', bits: 16, code: 'tc', cType: 'signed', name: 'taps'},
    {format: 'c', bits: 40, frac: 30, code: 'us', mode: 'ceil'},
    {format: 'coe', bits: 18, code: 'tc', radix: 'dec'},
    {format: 'coe', bits: 10, frac: 9, code: 'sm', radix: 'bin', mode: 'trunc'},
    {format: 'coe-fir', bits: 16, code: 'tc', radix: 'hex', overflow: 'wrap'},
    {format: 'mif', bits: 12, frac: 11, code: 'ob', radix: 'dec', mode: 'half-odd'},
    {format: 'mif', bits: 9, code: 'us', radix: 'bin', overflow: 'wrap'},
    {format: 'ihex', bits: 16, code: 'tc', byteOrder: 'big'},
    {format: 'ihex', bits: 24, frac: 20, code: 'sm', byteOrder: 'little', mode: 'floor'},
    {format: 'vhdl', bits: 14, code: 'tc', name: 'coefficients'},
    {format: 'vhdl', bits: 64, frac: 32, code: 'sm', mode: 'nearest', overflow: 'wrap'},
    {format: 'sv', bits: 16, code: 'ob', mode: 'half-down'},
    {format: 'sv', bits: 33, frac: 1, code: 'tc', eol: 'crlf', name: 'w'},
    // More fraction bits than the word has, and fewer than none.
    {format: 'hex', bits: 16, frac: 17, code: 'tc', mode: 'convergent'},
    {format: 'values', bits: 8, frac: -4, code: 'sm', overflow: 'wrap'},
    {format: 'table', bits: 12, frac: 40, code: 'us', mode: 'ceil'},
];

test('a table of words and formats on the edge samples', async () => {
    const file = sampleFile('edges.dat', kEdgeSamples);
    const {table} = await load(file);
    for (const choices of kWordTable) {
        const expected = convert(file, ['-q', ...optionsOf(choices)]);
        const got = await write(table, choices);
        assert.equal(expected.status, 0, expected.err);
        assert.ok(got.out.equals(expected.out), JSON.stringify(choices));
        // The line on the samples that overflowed, which -q left out.
        const told = convert(file, ['-o', path.join(folder, 'out'), ...optionsOf(choices)]);
        assert.equal(got.summary, message(told.err), JSON.stringify(choices));
    }
    table.delete();
});

test('a million generated samples, as a measurement file carries them', async () => {
    // Uniform in -1..1 with 15 to 17 digits, a few beyond, a few tiny, in
    // CR LF lines; a fixed seed, so that every run checks the same file.
    let seed = 22;
    const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
    const lines = [];
    for (let i = 0; i < 1000000; ++i) {
        let v = random() * 2 - 1;
        if (i % 997 === 0) v *= 4;
        if (i % 1009 === 0) v *= 1e-7;
        lines.push(v.toPrecision(15 + (i % 3)));
    }
    const file = sampleFile('million.dat', lines.join('\r\n') + '\r\n');
    // Loaded in batches of pieces as on threads, written so too.
    const {table} = await load(file, 4);
    assert.equal(table.count(), 1000000);
    for (const choices
             of [{format: 'hex'}, {format: 'table', mode: 'trunc'}, {format: 'grid'},
                 {format: 'mif', bits: 18, code: 'tc'}]) {
        const expected = convert(file, ['-q', ...optionsOf(choices)]);
        for (const threads of [1, 3]) {
            const got = await write(table, choices, threads);
            assert.ok(got.out.equals(expected.out), JSON.stringify(choices) + ` on ${threads}`);
        }
    }
    table.delete();
});

test('errors name the file, the line and the token as veltral-convert does', async () => {
    const cases = [
        {name: 'bad-token.dat', text: '0.5\n\n  0.25 abc\n', choices: {format: 'hex'}},
        {name: 'comma.dat', text: '0,5\n', choices: {format: 'hex'}},
        {name: 'huge.dat', text: '0.5\n1e400\n', choices: {format: 'hex'}},
        {
            name: 'long.dat',
            text: '0.5\n' +
                '1'.repeat(3000000) + 'x\n',
            choices: {format: 'hex'}
        },
        // Past the first pieces of a batch: its line counted over them all.
        {
            name: 'late.dat',
            text: '0.25\n\n'.repeat(500000) + '0.5 0.5x\n',
            choices: {format: 'hex'}
        },
        {
            name: 'overflow.dat',
            text: '0.5 0.25\n\n0.125 1.5 2\n',
            choices: {format: 'hex', overflow: 'error'}
        },
        {
            name: 'overflow-c.dat',
            text: '-0.5\n' +
                '0.1\n'.repeat(5000) + '-1.001\n',
            choices: {format: 'c', bits: 12, code: 'tc', overflow: 'error'}
        },
    ];
    for (const c of cases) {
        const file = sampleFile(c.name, c.text);
        const expected = convert(file, optionsOf(c.choices));
        assert.equal(expected.status, 1, c.name);
        for (const threads of [1, 4]) {
            const loaded = await load(file, threads);
            const error = loaded.error || (await write(loaded.table, c.choices, threads)).error;
            assert.equal(error, message(expected.err), `${c.name} on ${threads}`);
            if (loaded.table) loaded.table.delete();
        }
    }
});

test('the report and --frac auto as veltral-convert prints them', async () => {
    const m = await modulePromise;
    const file = sampleFile('report.dat', kEdgeSamples);
    const {table} = await load(file);
    for (const choices
             of [{}, {bits: 12, code: 'tc', mode: 'convergent', overflow: 'wrap'},
                 {bits: 24, frac: 20, code: 'us', mode: 'floor'}]) {
        const reporting = table.reporting(choices);
        while (reporting.step(7) > 0) {
        }
        const expected =
            convert(file, ['-q', '--stats', '-o', path.join(folder, 'out'), ...optionsOf(choices)]);
        assert.equal(reporting.text(), expected.err, JSON.stringify(choices));
        reporting.delete();
    }
    for (const words of [{}, {bits: 8, code: 'tc'}, {bits: 64, code: 'us'}]) {
        const chosen = table.chooseFraction(words);
        const expected =
            convert(file, ['--frac', 'auto', '-o', path.join(folder, 'out'), ...optionsOf(words)]);
        assert.equal(chosen.note, message(expected.err.split('\n')[0]), JSON.stringify(words));
    }
    table.delete();
    assert.ok(m);
});

test('the frequency response as veltral-convert --response writes it', async () => {
    for (const [name, choices] of [
             ['lowpass-fir.dat', {}], ['sine.dat', {bits: 12, code: 'tc', mode: 'convergent'}]]) {
        const file = path.join(examples, name);
        const {table} = await load(file);
        for (const points of [16, 4096]) {
            const got = table.response(points, choices);
            const expected = convert(file, ['--response', String(points), ...optionsOf(choices)]);
            assert.equal(expected.status, 0, expected.err);
            assert.equal(got.text, expected.out.toString(), `${name} on ${points}`);
            assert.equal(got.frequency.length, points + 1);
            assert.equal('response: ' + got.figures, message(expected.err), `${name} on ${points}`);
        }
        assert.ok(table.response(8, choices).error, 'too few points');
        table.delete();
    }
});

test('typed values as veltral-convert --value prints them', async () => {
    const m = await modulePromise;
    const texts =
        ['0.5', '-0.5', '0.1', ' 0.25 ', '2', '-3', '1e', '.', '-.', '-0', '0.000030517578125'];
    for (const choices of [{}, {mode: 'trunc'}, {bits: 12, code: 'tc', mode: 'convergent'}]) {
        const run = spawnSync(
            convertPath, [...optionsOf(choices), ...texts.flatMap((t) => ['--value', t])]);
        const expected = run.stdout.toString().split('\n');
        texts.forEach((text, i) => {
            assert.equal(
                m.typedValue(text, choices).text, expected[i],
                `${text} ${JSON.stringify(choices)}`);
        });
    }
    // No value yet, or not a number: nothing to show.
    for (const text of ['', '-', '0,5', '0.5x', '+', 'e5', ' ']) {
        assert.equal(m.typedValue(text, {}).text, undefined, text);
    }
});
