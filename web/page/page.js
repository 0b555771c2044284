// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The page itself: the window's controls, the table, the word and output
// choices, the report and the plot. Every piece of work goes to the worker,
// made from the script the page holds (so that it runs from file:// too);
// the page only asks and shows.
const $ = (id) => document.getElementById(id);

// ---- Texts: the window's own in Russian, and English ---------------------

// The output formats and the options each takes, as the module tells them.
let formats = [];
let texts = kTexts.ru;

// ---- The worker ---------------------------------------------------------

// The worker: the module and the worker's script, from the page itself.
// The module's own threads (in the build on threads, served with
// cross-origin isolation) are workers of their own script, which the page
// holds too, and they load the module alone.
const script = (id) =>
    URL.createObjectURL(new Blob([$(id).textContent], {type: 'text/javascript'}));
const worker = new Worker(URL.createObjectURL(new Blob(
    [$('moduleSource').textContent, '\n', $('workerSource').textContent],
    {type: 'text/javascript'})));
const onThreads = self.crossOriginIsolated && $('threadWorkerSource').textContent !== '';
worker.postMessage(
    onThreads ? {
        type: 'start',
        moduleUrl: script('moduleSource'),
        threadWorkerUrl: script('threadWorkerSource')
    } :
                {type: 'start'});
let nextId = 1;
const answers = new Map();  // id -> what to do with the answer
function ask(message, onAnswer) {
    const id = nextId++;
    answers.set(id, onAnswer);
    worker.postMessage({...message, id});
    return id;
}
worker.onmessage = (event) => {
    const m = event.data;
    if (m.type === 'ready') {
        $('threads').textContent = m.threads > 1 ? texts.threads(m.threads) : texts.oneThread;
        $('threads').dataset.threads = m.threads;
        formats = m.formats;
        for (const f of formats) $('format').add(new Option(f.name + ' — ' + f.summary, f.name));
        $('format').value = 'hex';
        showFormatOptions();
        return;
    }
    if (m.type === 'progress') {
        progress.update(m.id, m.done, m.total);
        pump.taken(m.id, m.done);
        return;
    }
    if (m.type === 'rows') {
        grid.received(m);
        return;
    }
    const onAnswer = answers.get(m.id);
    answers.delete(m.id);
    if (onAnswer) onAnswer(m);
};

// ---- Messages and progress ---------------------------------------------

function showError(text) {
    $('message').textContent = text || '';
}

// A bar with a cancel button for long work, shown only after half a second.
const progress = {
    id: 0,
    timer: 0,
    start(id, caption) {
        this.stop();
        this.id = id;
        $('progressCaption').textContent = caption;
        $('progressBar').value = 0;
        this.timer = setTimeout(() => {
            $('progress').hidden = false;
        }, 500);
    },
    update(id, done, total) {
        if (id === this.id && total > 0) $('progressBar').value = done / total;
    },
    stop(id) {
        if (id !== undefined && id !== this.id) return;
        clearTimeout(this.timer);
        this.id = 0;
        $('progress').hidden = true;
    },
};
$('cancel').addEventListener('click', () => {
    if (progress.id) worker.postMessage({type: 'cancel', id: progress.id});
});

// ---- The choices ---------------------------------------------------------

const state = {
    rows: 0,
    name: '',
    autoFraction: null
};

// The word and output choices as veltral-convert spells them; the
// fraction bits --frac auto chose, once they are known.
function choices(extra) {
    const bits = Number($('bits').value);
    const typed = $('frac').valueAsNumber;
    const frac = $('fracAuto').checked ? (state.autoFraction ?? undefined) :
        Number.isInteger(typed)        ? typed :
                                         undefined;
    return {
        bits,
        frac,
        code: $('code').value,
        mode: $('mode').value,
        overflow: $('overflow').value,
        format: $('format').value,
        eol: $('eol').value,
        header: $('header').checked,
        name: $('arrayName').value.trim(),
        cType: $('cType').value,
        radix: $('radix').value,
        byteOrder: $('byteOrder').value,
        ...extra,
    };
}

// Until the user types fraction bits, they follow the word's size and
// code as veltral-convert's default does: N-1, for unsigned words N.
let fractionPicked = false;
function fillFractions() {
    if (fractionPicked) return;
    const bits = Number($('bits').value);
    $('frac').value = String($('code').value === 'us' ? bits : bits - 1);
}

function fillSelect(select, values, label) {
    const chosen = select.value;
    select.textContent = '';
    for (const v of values) select.add(new Option(label(v), v));
    if (chosen) select.value = chosen;
}

function showFormatOptions() {
    const format = formats.find((f) => f.name === $('format').value);
    for (const option of ['header', 'name', 'cType', 'radix', 'byteOrder']) {
        $(option + 'Row').hidden = !(format && format.takes[option]);
    }
}

// The radio buttons stand for the two modes of the window.
function syncRadios() {
    $('round').checked = $('mode').value === 'round';
    $('trunc').checked = $('mode').value === 'trunc';
}

// A change of the word: the table, the report and the plot follow at once.
function wordChanged() {
    syncRadios();
    $('frac').disabled = $('fracAuto').checked;
    if ($('fracAuto').checked && state.rows > 0) {
        ask({type: 'fraction', choices: choices({frac: undefined})}, (m) => {
            state.autoFraction = m.frac;
            $('frac').value = String(m.frac);
            $('fracNote').textContent = m.note || '';
            refresh();
        });
        return;
    }
    state.autoFraction = null;
    $('fracNote').textContent = '';
    refresh();
}

function refresh() {
    grid.invalidate();
    if ($('stats').open) askReport();
    plot.request();
}



const grid = makeGrid();
const plot = makePlot();

// ---- Loading -------------------------------------------------------------

function load(file) {
    if (!file) return;
    showError('');
    $('fileName').value = file.name;
    const id = ask({type: 'load', file}, (m) => {
        progress.stop(id);
        pump.stop(id);
        if (m.type === 'failed') {
            showError(m.error);
            return;
        }
        if (m.type !== 'loaded') return;
        state.rows = m.count;
        state.name = m.name;
        $('status').textContent = texts.loaded(m.count);
        for (const b of ['saveHex', 'saveBin', 'saveTab', 'save']) $(b).disabled = false;
        grid.reset();
        plot.reset();
        wordChanged();
    });
    progress.start(id, texts.loading);
    pump.start(id, file);
}

// The file's bytes, read from its stream here and handed to the worker,
// which works on them meanwhile: the browser reads the file on while the
// worker is busy. At most kAhead bytes past what the worker has taken are
// sent (its progress messages tell).
const pump = (() => {
    const kAhead = 32 << 20;
    let current = null;  // {id, taken}
    return {
        async start(id, file) {
            const mine = {id, taken: 0, more: null};
            current = mine;
            const stream = file.stream().getReader();
            let sent = 0;
            for (;;) {
                while (current === mine && sent - mine.taken > kAhead) {
                    await new Promise((resolve) => {
                        mine.more = resolve;
                    });
                }
                if (current !== mine) {
                    stream.cancel();
                    return;
                }
                const {done, value} = await stream.read();
                if (current !== mine) {
                    stream.cancel();
                    return;
                }
                if (done) {
                    worker.postMessage({type: 'bytes', load: id, bytes: null});
                    return;
                }
                sent += value.length;
                worker.postMessage({type: 'bytes', load: id, bytes: value}, [value.buffer]);
            }
        },
        taken(id, bytes) {
            if (current && current.id === id) {
                current.taken = bytes;
                if (current.more) current.more();
            }
        },
        stop(id) {
            if (current && current.id === id) current = null;
        },
    };
})();

$('choose').addEventListener('click', () => $('fileInput').click());
$('fileInput').addEventListener('change', () => {
    load($('fileInput').files[0]);
    $('fileInput').value = '';
});
document.addEventListener('dragover', (event) => event.preventDefault());
document.addEventListener('drop', (event) => {
    event.preventDefault();
    if (event.dataTransfer && event.dataTransfer.files.length) load(event.dataTransfer.files[0]);
});

// ---- Saving ---------------------------------------------------------------

function save(extra) {
    if (state.rows === 0 && !state.name) return;
    showError('');
    const id = ask({type: 'save', choices: choices(extra)}, (m) => {
        progress.stop(id);
        if (m.type === 'failed') {
            showError(m.error);
            return;
        }
        if (m.type !== 'saved') return;
        if (m.summary) showError(m.summary);
        download(m.blob, m.name);
    });
    progress.start(id, texts.writing);
}

// Offers `blob` as a download named `name`.
function download(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

// A text the page made, as a download beside the sample file's name:
// "sine-response.txt" for "sine.dat".
function saveText(text, suffix) {
    const stem = state.name.replace(/(.)\.[^.]*$/, '$1');
    download(new Blob([text], {type: 'text/plain'}), stem + '-' + suffix + '.txt');
}
// The window's three files: its line ends whatever the output panel says.
$('saveHex').addEventListener('click', () => save({format: 'hex', eol: ''}));
$('saveBin').addEventListener('click', () => save({format: 'bin', eol: ''}));
$('saveTab').addEventListener('click', () => save({format: 'table', eol: ''}));
$('save').addEventListener('click', () => save({}));

// ---- The word and output controls ---------------------------------------

$('round').addEventListener('change', () => {
    $('mode').value = 'round';
    wordChanged();
});
$('trunc').addEventListener('change', () => {
    $('mode').value = 'trunc';
    wordChanged();
});
for (const id of ['mode', 'overflow']) $(id).addEventListener('change', wordChanged);
$('frac').addEventListener('change', () => {
    fractionPicked = Number.isInteger($('frac').valueAsNumber);
    wordChanged();
});
$('fracAuto').addEventListener('change', wordChanged);
for (const id of ['bits', 'code']) {
    $(id).addEventListener('change', () => {
        fillFractions();
        wordChanged();
    });
}
$('format').addEventListener('change', showFormatOptions);

// ---- The Value window ----------------------------------------------------

$('valueButton').addEventListener('click', () => {
    $('valuePanel').hidden = false;
    $('txtDec').focus();
    $('txtDec').select();
});
$('valueClose').addEventListener('click', () => {
    $('valuePanel').hidden = true;
    $('valueButton').focus();
});
$('txtDec').addEventListener('input', () => {
    const text = $('txtDec').value;
    ask({type: 'value', text, choices: choices()}, (m) => {
        if (m.error) {
            $('valueError').textContent = m.error;
            return;
        }
        $('valueError').textContent = '';
        if (m.text === undefined) return;  // no value (yet): nothing changes
        const [hex, bin] = m.text.split(' ');
        $('txtHex').value = hex;
        $('txtBin').value = bin;
    });
});
for (const id of ['txtDec', 'txtHex', 'txtBin']) {
    $(id).addEventListener('focus', () => $(id).select());
}

// ---- The report ------------------------------------------------------------

let reportId = 0;
function askReport() {
    if (!state.rows && !state.name) return;
    $('statsText').textContent = texts.reporting;
    reportId = ask({type: 'report', choices: choices()}, (m) => {
        if (m.id !== reportId) return;
        $('statsText').textContent = m.type === 'report' ? m.text : m.error || '';
    });
}
$('stats').addEventListener('toggle', () => {
    if ($('stats').open) askReport();
});


function modeTitle() {
    const mode = $('mode').value;
    return mode === 'round' ? texts.round : mode === 'trunc' ? texts.trunc : texts.modes[mode];
}

// ---- Language ---------------------------------------------------------------

function applyTexts() {
    document.documentElement.lang = texts.lang;
    for (const element of document.querySelectorAll('[data-text]')) {
        element.textContent = texts[element.dataset.text];
    }
    $('choose').title = texts.chooseTitle;
    $('grid').setAttribute('aria-label', texts.table);
    $('language').textContent = texts.other;
    fillSelect($('code'), Object.keys(texts.codes), (c) => c + ' — ' + texts.codes[c]);
    fillSelect($('mode'), Object.keys(texts.modes), (m) => m + ' — ' + texts.modes[m]);
    fillSelect($('overflow'), Object.keys(texts.overflows), (o) => o + ' — ' + texts.overflows[o]);
    const threads = Number($('threads').dataset.threads || 0);
    if (threads) $('threads').textContent = threads > 1 ? texts.threads(threads) : texts.oneThread;
    if (state.rows || state.name) $('status').textContent = texts.loaded(state.rows);
    plot.relabel();
}
$('language').addEventListener('click', () => {
    texts = texts === kTexts.ru ? kTexts.en : kTexts.ru;
    applyTexts();
});

// ---- Start ---------------------------------------------------------------------

for (let bits = 2; bits <= 64; ++bits) $('bits').add(new Option(String(bits), String(bits)));
$('bits').value = '16';
applyTexts();
$('mode').value = 'round';
$('overflow').value = 'saturate';
$('code').value = 'sm';
fillFractions();
syncRadios();
showFormatOptions();
grid.layout();
$('fileName').focus();
