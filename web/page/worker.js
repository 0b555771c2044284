// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The page's worker: it holds the module (put just before this script in
// the same source) and the loaded samples, and does all the work, so that
// the page itself never waits. Its first message says where the module's
// own threads find the module and their worker file (the build on threads).
// Long work (a load, a file, the report) goes a piece at a time; between
// pieces the worker reads its messages, so a row request is answered at
// once and a cancel stops the work.
'use strict';

(() => {
    // The size of a piece: long enough that the steps cost nothing, short
    // enough that a message waits at most some tens of milliseconds.
    const kLoadPiece = 2 << 20;
    const kWritePiece = 4 << 20;
    const kReportPiece = 1 << 20;

    let module = null;
    let threads = 1;
    let table = null;    // the loaded samples (a Table of the module)
    let current = null;  // the long work under way: {id, cancelled}
    const queue = [];    // messages that arrived before the module was ready

    // A macrotask without setTimeout's clamping: lets the messages in.
    const channel = new MessageChannel();
    const waiting = [];
    channel.port1.onmessage = () => waiting.shift()();
    const breathe = () => new Promise((resolve) => {
        waiting.push(resolve);
        channel.port2.postMessage(0);
    });

    // A File as the module reads it: its bytes come from the page, which
    // reads the file's stream and hands each piece over (transferred, not
    // copied) while the module works on the last ones; fill() waits until
    // a few MiB lie ahead of the module's reads. A place behind them (read
    // again for a message) is read by FileReaderSync.
    function fileReader(file) {
        const chunks = [];  // what the page sent and the module has not read
        let start = 0;      // the offset of chunks[0]
        let end = 0;        // of what the page sent
        let next = 0;       // of what the module reads next
        let ended = false;
        let arrived = null;  // resolves fill()'s wait for the next piece
        let again = null;    // FileReaderSync, once a place is read again
        return {
            take(bytes) {
                if (bytes) {
                    chunks.push(bytes);
                    end += bytes.length;
                } else {
                    ended = true;
                }
                if (arrived) arrived();
            },
            async fill(bytes) {
                while (!ended && end - next < bytes) {
                    await new Promise((resolve) => {
                        arrived = resolve;
                    });
                    arrived = null;
                }
            },
            consumed: () => next,
            readAt(offset, address, size) {
                try {
                    if (offset < start || offset > end) {
                        again = again || new FileReaderSync();
                        const bytes = new Uint8Array(again.readAsArrayBuffer(
                            file.slice(offset, Math.min(file.size, offset + size))));
                        module.HEAPU8.set(bytes, address);
                        return bytes.length;
                    }
                    // What lies before `offset` is read: its pieces go.
                    while (chunks.length && start + chunks[0].length <= offset) {
                        start += chunks.shift().length;
                    }
                    let copied = 0;
                    for (let i = 0; i < chunks.length && copied < size; ++i) {
                        const from = i === 0 ? offset - start : 0;
                        const piece = chunks[i].subarray(from, from + size - copied);
                        module.HEAPU8.set(piece, address + copied);
                        copied += piece.length;
                    }
                    next = offset + copied;
                    return copied;
                } catch (e) {
                    return -1;
                }
            },
        };
    }
    let reading = null;  // the file being loaded: {id, reader}

    const post = (message, transfer) => self.postMessage(message, transfer || []);

    // Runs `work` as the one long work, replacing none: a new load cancels
    // the work under way first.
    async function long(id, work) {
        if (current) current.cancelled = true;
        const mine = {id, cancelled: false};
        current = mine;
        try {
            await work(mine);
        } finally {
            if (current === mine) current = null;
        }
    }

    async function load(message) {
        await long(message.id, async (mine) => {
            const file = message.file;
            const reader = fileReader(file);
            reading = {id: message.id, reader};
            const loading = new module.Loading(file.name, reader, file.size, threads);
            try {
                let state;
                // Each piece reads at most one of the module's pieces (1 MiB)
                // past kLoadPiece, all of it there before the step.
                while ((await reader.fill(kLoadPiece + (threads + 1) * (1 << 20)),
                        state = loading.step(kLoadPiece)) > 0) {
                    // Its bytes read so far, for the bar and for the page
                    // to send more.
                    post({
                        type: 'progress',
                        id: message.id,
                        done: reader.consumed(),
                        total: file.size
                    });
                    await breathe();
                    if (mine.cancelled) {
                        post({type: 'cancelled', id: message.id});
                        return;
                    }
                }
                if (state < 0) {
                    post({type: 'failed', id: message.id, error: loading.error()});
                    return;
                }
                if (table) table.delete();
                table = loading.table();
                post({type: 'loaded', id: message.id, name: file.name, count: table.count()});
            } finally {
                loading.delete();
                if (reading && reading.id === message.id) reading = null;
            }
        });
    }

    async function save(message) {
        if (!table) return;
        await long(message.id, async (mine) => {
            const writing = table.writing(message.choices, threads);
            try {
                const parts = [];
                let state;
                while ((state = writing.step(kWritePiece)) >= 0) {
                    // The piece leaves the module's memory at once (a Blob takes no
                    // shared memory, the threads' memory is).
                    const text = writing.text();
                    parts.push(new Blob([threads > 1 ? text.slice() : text]));
                    if (state === 0) break;
                    post({
                        type: 'progress',
                        id: message.id,
                        done: writing.samplesWritten(),
                        total: table.count()
                    });
                    await breathe();
                    if (mine.cancelled) {
                        post({type: 'cancelled', id: message.id});
                        return;
                    }
                }
                if (state < 0) {
                    post({type: 'failed', id: message.id, error: writing.error()});
                    return;
                }
                const name = module.downloadName(message.choices.format, table.name());
                post({
                    type: 'saved',
                    id: message.id,
                    name,
                    summary: writing.overflowSummary(),
                    blob: new Blob(parts, {type: 'application/octet-stream'})
                });
            } finally {
                writing.delete();
            }
        });
    }

    async function report(message) {
        if (!table) return;
        await long(message.id, async (mine) => {
            const reporting = table.reporting(message.choices);
            try {
                let state;
                while ((state = reporting.step(kReportPiece)) > 0) {
                    await breathe();
                    if (mine.cancelled) return;
                }
                if (state < 0) {
                    post({type: 'failed', id: message.id, error: reporting.error()});
                    return;
                }
                post({type: 'report', id: message.id, text: reporting.text()});
            } finally {
                reporting.delete();
            }
        });
    }

    function answer(message) {
        switch (message.type) {
            case 'load':
                return load(message);
            case 'save':
                return save(message);
            case 'report':
                return report(message);
            case 'bytes':
                if (reading && reading.id === message.load) reading.reader.take(message.bytes);
                return;
            case 'cancel':
                if (current && current.id === message.id) current.cancelled = true;
                return;
            case 'rows': {
                const rows =
                    table ? table.rows(message.first, message.count, message.choices) : {text: ''};
                return post({type: 'rows', id: message.id, first: message.first, ...rows});
            }
            case 'fraction':
                return post({
                    type: 'fraction',
                    id: message.id,
                    ...(table ? table.chooseFraction(message.choices) : {frac: -1, note: ''})
                });
            case 'value':
                return post({
                    type: 'value',
                    id: message.id,
                    ...module.typedValue(message.text, message.choices)
                });
            case 'response': {
                const answer =
                    table ? table.response(message.points, message.choices) : {error: ''};
                const buffers = ['frequency', 'values', 'quantized', 'difference']
                                    .filter((k) => answer[k])
                                    .map((k) => answer[k].buffer);
                return post({type: 'response', id: message.id, ...answer}, buffers);
            }
            case 'plot': {
                const figures = table ?
                    table.plot(message.first, message.last, message.columns, message.choices) :
                    null;
                return post(
                    {type: 'plot', id: message.id, figures}, figures ? [figures.buffer] : []);
            }
        }
    }

    function start(init) {
        const options = {};
        if (init.moduleUrl) {
            options.mainScriptUrlOrBlob = init.moduleUrl;
            options.locateFile = (name) =>
                name.endsWith('.worker.js') ? init.threadWorkerUrl : name;
        }
        VeltralModule(options).then((m) => {
            module = m;
            threads = m.threads();
            post({type: 'ready', threads, formats: m.formats()});
            while (queue.length) answer(queue.shift());
        });
    }

    self.onmessage = (event) => {
        if (event.data.type === 'start') {
            start(event.data);
        } else if (module) {
            answer(event.data);
        } else {
            queue.push(event.data);
        }
    };
})();
