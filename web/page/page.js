// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The page itself: the window's controls, the table, the word and output
// choices, the report and the plot. Every piece of work goes to the worker,
// made from the script the page holds (so that it runs from file:// too);
// the page only asks and shows.
'use strict';

(() => {
    const $ = (id) => document.getElementById(id);

    // ---- Texts: the window's own in Russian, and English ---------------------

    const kTexts = {
        ru: {
            lang: 'ru',
            other: 'English',
            inputFile: 'Входной файл:',
            chooseTitle: 'Выбрать файл',
            limiting: ' Ограничение ',
            round: 'Округление',
            trunc: 'Усечение',
            value: 'Значение',
            saveHex: 'Сохранить HEX',
            saveBin: 'Сохранить BIN',
            saveTab: 'Сохранить табл.',
            table: 'Таблица отсчётов',
            word: 'Слово',
            bits: 'Разрядов',
            frac: 'Дробных разрядов',
            auto: 'авто',
            code: 'Код',
            mode: 'Режим округления',
            overflow: 'Переполнение',
            output: 'Выходной файл',
            format: 'Формат',
            eol: 'Концы строк',
            eolOwn: 'как у формата',
            header: 'Строка-заголовок',
            name: 'Имя массива',
            cType: 'Тип в C',
            radix: 'Основание',
            byteOrder: 'Порядок байтов',
            save: 'Сохранить',
            stats: 'Статистика',
            plot: 'График',
            loading: 'Загрузка файла...',
            writing: 'Запись файла...',
            reporting: 'Подсчёт...',
            cancel: 'Отмена',
            close: 'Закрыть',
            oneThread: 'Один поток',
            threads: (n) => 'Потоков: ' + n,
            samples: 'Отсчёты',
            quantized: 'Квантованные',
            error: 'Ошибка',
            rowAxis: 'Номер отсчёта',
            errorAxis: 'Ошибка, ЕМР',
            plotHelp:
                'Выделите мышью участок, чтобы увеличить; Esc или двойной щелчок — весь файл.',
            dropHint: 'Файл можно перетащить на страницу.',
            loaded: (n) => 'Отсчётов: ' + n,
            codes: {
                sm: 'прямой код (знак и модуль)',
                tc: 'дополнительный код',
                ob: 'смещённый код',
                us: 'без знака'
            },
            modes: {
                round: 'к ближайшему, половины от нуля',
                trunc: 'к нулю',
                convergent: 'к ближайшему, половины к чётному',
                nearest: 'к ближайшему, половины к +∞',
                'half-zero': 'к ближайшему, половины к нулю',
                'half-down': 'к ближайшему, половины к −∞',
                'half-odd': 'к ближайшему, половины к нечётному',
                floor: 'к −∞',
                ceil: 'к +∞'
            },
            overflows: {saturate: 'насыщение', wrap: 'перенос (младшие разряды)', error: 'ошибка'},
        },
        en: {
            lang: 'en',
            other: 'Русский',
            inputFile: 'Input file:',
            chooseTitle: 'Choose a file',
            limiting: ' Limiting ',
            round: 'Rounding',
            trunc: 'Truncation',
            value: 'Value',
            saveHex: 'Save HEX',
            saveBin: 'Save BIN',
            saveTab: 'Save table',
            table: 'Samples',
            word: 'Word',
            bits: 'Bits',
            frac: 'Fraction bits',
            auto: 'auto',
            code: 'Code',
            mode: 'Rounding mode',
            overflow: 'Overflow',
            output: 'Output file',
            format: 'Format',
            eol: 'Line ends',
            eolOwn: 'the format\'s own',
            header: 'Header line',
            name: 'Array name',
            cType: 'C type',
            radix: 'Radix',
            byteOrder: 'Byte order',
            save: 'Save',
            stats: 'Statistics',
            plot: 'Plot',
            loading: 'Loading the file...',
            writing: 'Writing the file...',
            reporting: 'Counting...',
            cancel: 'Cancel',
            close: 'Close',
            oneThread: 'One thread',
            threads: (n) => 'Threads: ' + n,
            samples: 'Samples',
            quantized: 'Quantized',
            error: 'Error',
            rowAxis: 'Sample number',
            errorAxis: 'Error, LSB',
            plotHelp: 'Drag over a stretch to zoom in; Esc or a double click shows the whole file.',
            dropHint: 'A file can be dropped on the page.',
            loaded: (n) => 'Samples: ' + n,
            codes: {
                sm: 'sign-magnitude',
                tc: 'two\'s complement',
                ob: 'offset binary',
                us: 'unsigned'
            },
            modes: {
                round: 'nearest, halves away from zero',
                trunc: 'toward zero',
                convergent: 'nearest, halves to even',
                nearest: 'nearest, halves toward +infinity',
                'half-zero': 'nearest, halves toward zero',
                'half-down': 'nearest, halves toward -infinity',
                'half-odd': 'nearest, halves to odd',
                floor: 'toward -infinity',
                ceil: 'toward +infinity'
            },
            overflows: {saturate: 'saturate', wrap: 'wrap (the low bits)', error: 'error'},
        },
    };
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
            for (const f of formats)
                $('format').add(new Option(f.name + ' — ' + f.summary, f.name));
            $('format').value = 'hex';
            showFormatOptions();
            return;
        }
        if (m.type === 'progress') {
            progress.update(m.id, m.done, m.total);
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

    const state = {rows: 0, name: '', autoFraction: null};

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
        if ($('plotPanel').open) plot.request();
    }

    // ---- The table: rows made on request ------------------------------------

    // Rows are asked for in blocks; the view shows what has come and asks for
    // the rest. The scroll height is capped below the browsers' limits, past
    // which a scroll pixel stands for several rows.
    const grid = (() => {
        const kBlock = 256;
        const kMaxScroll = 8000000;
        const scroller = $('scroller');
        const view = $('gridView');
        const spacer = $('spacer');
        let generation = 0;        // of the choices the cached rows were made with
        const blocks = new Map();  // block -> array of [row, dec, hex, bin], or "asked"
        let rowHeight = 20;
        let shown = [];                 // the row elements in the view
        let active = {row: 0, col: 1};  // the focused cell
        let top = 0;                    // the first row in view

        function visibleRows() {
            return Math.max(1, Math.floor(scroller.clientHeight / rowHeight));
        }
        function scrollRange() {
            return Math.max(
                0, Math.min(state.rows * rowHeight, kMaxScroll) - scroller.clientHeight);
        }
        // The first row in view (fractional) for the scroll position, and back.
        function rowAt(scrollTop) {
            const total = state.rows * rowHeight;
            if (total <= kMaxScroll) return scrollTop / rowHeight;
            const range = scrollRange();
            return range > 0 ? scrollTop / range * Math.max(0, state.rows - visibleRows()) : 0;
        }
        function scrollFor(row) {
            const total = state.rows * rowHeight;
            if (total <= kMaxScroll) return row * rowHeight;
            const rows = Math.max(1, state.rows - visibleRows());
            return row / rows * scrollRange();
        }

        function measure() {
            const probe = document.createElement('div');
            probe.className = 'row';
            probe.innerHTML = '<div class=cell>0</div>';
            view.appendChild(probe);
            rowHeight = Math.max(1, probe.getBoundingClientRect().height);
            probe.remove();
        }

        function ensureRowElements(count) {
            while (shown.length < count) {
                const row = document.createElement('div');
                row.className = 'row';
                row.setAttribute('role', 'row');
                for (let c = 0; c < 4; ++c) {
                    const cell = document.createElement('div');
                    cell.className = 'cell c' + c;
                    cell.setAttribute('role', c === 0 ? 'rowheader' : 'gridcell');
                    row.appendChild(cell);
                }
                view.appendChild(row);
                shown.push(row);
            }
            while (shown.length > count) shown.pop().remove();
        }

        function ask(block) {
            blocks.set(block, 'asked');
            const mine = generation;
            worker.postMessage(
                {type: 'rows', id: 0, first: block * kBlock, count: kBlock, choices: choices()});
            pending.set(block, mine);
        }
        const pending = new Map();

        function received(m) {
            const block = Math.floor(m.first / kBlock);
            const mine = pending.get(block);
            pending.delete(block);
            if (mine !== generation) return;
            if (m.error) {
                showError(m.error);
                blocks.delete(block);
                return;
            }
            const lines = m.text.split('\n');
            lines.pop();
            blocks.set(block, lines.map((line) => line.split('\t')));
            render();
        }

        function cellsOf(row) {
            const block = blocks.get(Math.floor(row / kBlock));
            if (!Array.isArray(block)) return null;
            return block[row % kBlock];
        }

        function render() {
            const exact = rowAt(scroller.scrollTop);
            top = Math.min(Math.floor(exact), Math.max(0, state.rows - 1));
            const count = Math.min(visibleRows() + 2, Math.max(0, state.rows - top));
            ensureRowElements(Math.max(count, state.rows === 0 ? 1 : 0));
            const offset =
                state.rows * rowHeight <= kMaxScroll ? (exact - Math.floor(exact)) * rowHeight : 0;
            view.style.transform = 'translateY(' + (-offset) + 'px)';
            for (let i = 0; i < shown.length; ++i) {
                const element = shown[i];
                const row = top + i;
                element.setAttribute('aria-rowindex', String(row + 2));
                const cells = row < state.rows ? cellsOf(row) : null;
                if (row < state.rows && !cells && !blocks.has(Math.floor(row / kBlock))) {
                    ask(Math.floor(row / kBlock));
                }
                for (let c = 0; c < 4; ++c) {
                    const cell = element.children[c];
                    cell.textContent = cells ? cells[c] : '';
                    cell.id = 'cell-' + row + '-' + c;
                    const isActive = row === active.row && c === active.col && state.rows > 0;
                    cell.classList.toggle('active', isActive);
                    cell.setAttribute('aria-selected', isActive ? 'true' : 'false');
                }
            }
            const activeCell = $('cell-' + active.row + '-' + active.col);
            if (activeCell && state.rows > 0) {
                $('grid').setAttribute('aria-activedescendant', activeCell.id);
            } else {
                $('grid').removeAttribute('aria-activedescendant');
            }
        }

        function layout() {
            measure();
            spacer.style.height = scrollRange() + 'px';
            $('grid').setAttribute('aria-rowcount', String(state.rows + 1));
            render();
        }

        function moveTo(row, col) {
            if (state.rows === 0) return;
            active = {
                row: Math.max(0, Math.min(state.rows - 1, row)),
                col: Math.max(0, Math.min(3, col))
            };
            const visible = visibleRows();
            if (active.row < top + 0.001 || active.row >= top + visible) {
                const first = active.row < top ? active.row : active.row - visible + 1;
                scroller.scrollTop = scrollFor(Math.max(0, first));
            }
            render();
        }

        $('grid').addEventListener('keydown', (event) => {
            const page = visibleRows();
            const keys = {
                ArrowDown: [1, 0],
                ArrowUp: [-1, 0],
                ArrowRight: [0, 1],
                ArrowLeft: [0, -1],
                PageDown: [page, 0],
                PageUp: [-page, 0],
            };
            let handled = true;
            if (keys[event.key]) {
                moveTo(active.row + keys[event.key][0], active.col + keys[event.key][1]);
            } else if (event.key === 'Home') {
                moveTo(event.ctrlKey ? 0 : active.row, 0);
            } else if (event.key === 'End') {
                moveTo(event.ctrlKey ? state.rows - 1 : active.row, 3);
            } else if (event.key === 'c' && (event.ctrlKey || event.metaKey)) {
                const cells = cellsOf(active.row);
                if (cells && navigator.clipboard)
                    navigator.clipboard.writeText(cells[active.col].trim());
            } else {
                handled = false;
            }
            if (handled) event.preventDefault();
        });
        view.addEventListener('click', (event) => {
            const cell = event.target.closest('.cell');
            if (!cell || !cell.id) return;
            const [, row, col] = cell.id.split('-').map(Number);
            moveTo(row, col);
            $('grid').focus();
        });
        scroller.addEventListener('scroll', render, {passive: true});
        new ResizeObserver(layout).observe(scroller);

        return {
            received,
            reset() {
                active = {row: 0, col: 1};
                scroller.scrollTop = 0;
                this.invalidate();
                layout();
            },
            invalidate() {
                generation++;
                blocks.clear();
                pending.clear();
                render();
            },
            layout,
        };
    })();


    // ---- Loading -------------------------------------------------------------

    function load(file) {
        if (!file) return;
        showError('');
        $('fileName').value = file.name;
        const id = ask({type: 'load', file}, (m) => {
            progress.stop(id);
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
    }

    $('choose').addEventListener('click', () => $('fileInput').click());
    $('fileInput').addEventListener('change', () => {
        load($('fileInput').files[0]);
        $('fileInput').value = '';
    });
    document.addEventListener('dragover', (event) => event.preventDefault());
    document.addEventListener('drop', (event) => {
        event.preventDefault();
        if (event.dataTransfer && event.dataTransfer.files.length)
            load(event.dataTransfer.files[0]);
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
            const link = document.createElement('a');
            link.href = URL.createObjectURL(m.blob);
            link.download = m.name;
            document.body.appendChild(link);
            link.click();
            link.remove();
            setTimeout(() => URL.revokeObjectURL(link.href), 60000);
        });
        progress.start(id, texts.writing);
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

    // ---- The plot --------------------------------------------------------------

    // Samples, quantized values (left axis) and errors in LSB (right axis), a
    // column of the canvas a stretch of samples drawn from its least to its
    // greatest, as the window's plot draws them.
    const plot = (() => {
        const canvas = $('plotCanvas');
        const kColours = ['#1f5fbf', '#d06010', '#209040'];
        let range = null;  // [first, last) samples in view, or null for all
        let figures = null;
        let drag = null;
        let plotId = 0;

        function area() {
            const ratio = window.devicePixelRatio || 1;
            const width = canvas.clientWidth;
            const height = canvas.clientHeight;
            canvas.width = Math.round(width * ratio);
            canvas.height = Math.round(height * ratio);
            const font = parseFloat(getComputedStyle(canvas).fontSize) || 12;
            const margin = {left: font * 5, right: font * 5, top: font * 2, bottom: font * 3.5};
            return {
                ratio,
                width,
                height,
                font,
                margin,
                plotWidth: Math.max(1, width - margin.left - margin.right),
                plotHeight: Math.max(1, height - margin.top - margin.bottom)
            };
        }

        function view() {
            return range || [0, state.rows];
        }

        function request() {
            if (!state.rows) {
                figures = null;
                draw();
                return;
            }
            const a = area();
            const [first, last] = view();
            const columns = Math.max(1, Math.min(Math.floor(a.plotWidth), last - first));
            plotId = ask({type: 'plot', first, last, columns, choices: choices()}, (m) => {
                if (m.id !== plotId) return;
                figures = m.figures;
                draw();
            });
        }

        function bounds(f, k) {
            let low = Infinity;
            let high = -Infinity;
            for (let i = 0; i < f.length; i += 6) {
                if (Number.isNaN(f[i + k])) continue;
                low = Math.min(low, f[i + k]);
                high = Math.max(high, f[i + k + 1]);
            }
            if (!(low <= high)) return [-1, 1];
            if (low === high) return [low - 1, high + 1];
            const pad = (high - low) * 0.05;
            return [low - pad, high + pad];
        }

        const label = (v) => (Math.abs(v) >= 1e5 || (v !== 0 && Math.abs(v) < 1e-3)) ?
            v.toExponential(2) :
            String(Number(v.toPrecision(4)));

        function draw() {
            const a = area();
            const g = canvas.getContext('2d');
            g.setTransform(a.ratio, 0, 0, a.ratio, 0, 0);
            g.clearRect(0, 0, a.width, a.height);
            g.font = a.font + 'px sans-serif';
            g.fillStyle = getComputedStyle(canvas).color;
            g.strokeStyle = '#888';
            const {left, top} = a.margin;
            g.strokeRect(left, top, a.plotWidth, a.plotHeight);
            g.textAlign = 'center';
            g.fillText(
                $('mode').selectedOptions[0] ? modeTitle() : '', left + a.plotWidth / 2,
                a.font * 1.3);
            g.fillText(texts.rowAxis, left + a.plotWidth / 2, a.height - a.font * 0.5);
            if (!figures) return;
            const [first, last] = view();
            const values = bounds(figures, 0);
            const quantizedBounds = bounds(figures, 2);
            const low = Math.min(values[0], quantizedBounds[0]);
            const high = Math.max(values[1], quantizedBounds[1]);
            const errors = bounds(figures, 4);
            const columns = figures.length / 6;
            const y = (v, lo, hi) => top + a.plotHeight - (v - lo) / (hi - lo) * a.plotHeight;
            // Axis labels: five on each side, the rows below.
            g.textAlign = 'right';
            for (let i = 0; i <= 4; ++i) {
                const v = low + (high - low) * i / 4;
                g.fillText(label(v), left - a.font * 0.3, y(v, low, high) + a.font * 0.35);
            }
            g.textAlign = 'left';
            for (let i = 0; i <= 4; ++i) {
                const v = errors[0] + (errors[1] - errors[0]) * i / 4;
                g.fillText(
                    label(v), left + a.plotWidth + a.font * 0.3,
                    y(v, errors[0], errors[1]) + a.font * 0.35);
            }
            g.textAlign = 'center';
            for (let i = 0; i <= 4; ++i) {
                const row = first + 1 + Math.round((last - first - 1) * i / 4);
                g.fillText(
                    String(row), left + a.plotWidth * i / 4, top + a.plotHeight + a.font * 1.2);
            }
            const series = [[0, low, high], [2, low, high], [4, errors[0], errors[1]]];
            series.forEach(([k, lo, hi], s) => {
                g.strokeStyle = kColours[s];
                g.beginPath();
                for (let c = 0; c < columns; ++c) {
                    const f = figures[c * 6 + k];
                    if (Number.isNaN(f)) continue;
                    const x = left + (c + 0.5) * a.plotWidth / columns;
                    g.moveTo(x, y(f, lo, hi));
                    g.lineTo(x, Math.min(y(figures[c * 6 + k + 1], lo, hi), y(f, lo, hi) - 0.5));
                    if (c + 1 < columns && !Number.isNaN(figures[(c + 1) * 6 + k])) {
                        g.lineTo(
                            left + (c + 1.5) * a.plotWidth / columns,
                            y(figures[(c + 1) * 6 + k], lo, hi));
                    }
                }
                g.stroke();
            });
            // The legend, below the rows' title.
            const names = [texts.samples, texts.quantized, texts.error];
            let x = left;
            g.textAlign = 'left';
            names.forEach((name, s) => {
                g.fillStyle = kColours[s];
                g.fillRect(x, a.height - a.font * 2.6, a.font, a.font * 0.4);
                g.fillStyle = getComputedStyle(canvas).color;
                g.fillText(name, x + a.font * 1.3, a.height - a.font * 2.2);
                x += g.measureText(name).width + a.font * 3;
            });
            if (drag) {
                g.fillStyle = 'rgba(31, 95, 191, 0.15)';
                g.fillRect(
                    Math.min(drag.from, drag.to), top, Math.abs(drag.to - drag.from), a.plotHeight);
            }
        }

        function sampleAt(x) {
            const a = area();
            const [first, last] = view();
            const part = Math.max(0, Math.min(1, (x - a.margin.left) / a.plotWidth));
            return first + part * (last - first);
        }
        canvas.addEventListener('pointerdown', (event) => {
            drag = {from: event.offsetX, to: event.offsetX};
            canvas.setPointerCapture(event.pointerId);
        });
        canvas.addEventListener('pointermove', (event) => {
            if (!drag) return;
            drag.to = event.offsetX;
            draw();
        });
        canvas.addEventListener('pointerup', () => {
            if (!drag) return;
            const from = Math.floor(sampleAt(Math.min(drag.from, drag.to)));
            const to = Math.ceil(sampleAt(Math.max(drag.from, drag.to)));
            drag = null;
            if (to - from >= 2) {
                range = [from, to];
                request();
            } else {
                draw();
            }
        });
        const whole = () => {
            range = null;
            request();
        };
        canvas.addEventListener('dblclick', whole);
        canvas.addEventListener('keydown', (event) => {
            if (event.key === 'Escape') whole();
        });
        new ResizeObserver(() => {
            if ($('plotPanel').open) request();
        }).observe(canvas);
        $('plotPanel').addEventListener('toggle', () => {
            if ($('plotPanel').open) request();
        });
        return {
            request,
            reset() {
                range = null;
                figures = null;
            },
            draw
        };
    })();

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
        fillSelect(
            $('overflow'), Object.keys(texts.overflows), (o) => o + ' — ' + texts.overflows[o]);
        const threads = Number($('threads').dataset.threads || 0);
        if (threads)
            $('threads').textContent = threads > 1 ? texts.threads(threads) : texts.oneThread;
        if (state.rows || state.name) $('status').textContent = texts.loaded(state.rows);
        plot.draw();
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
})();
