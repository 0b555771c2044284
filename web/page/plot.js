// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The plot, drawn as the window's: on the tab "Отсчёты" two panes on one
// row axis, the samples and the quantized values above (a column's least to
// greatest as bands, or steps and a line once the rows are wider than a
// pixel) and the error in LSB below with the mode's guide lines and the
// rows where a sample overflowed marked; on the tab "АЧХ" the responses of
// the samples as FIR taps and of their words in dB above and their
// difference below. The legend's entries hide and show their curves;
// "Нет данных" without samples; a drag along the axis zooms in, Esc or a
// double click shows all. Made once the page's worker and choices are
// (page.js).
function makePlot() {
    const canvas = $('plotCanvas');
    const kColours = {
        samples: '#1f5fbf',
        quantized: '#d06010',
        error: '#209040',
        saturated: '#d02020',
        guide: '#707070',
    };
    // The response's points, as the window takes them, and how deep it goes.
    const kResponsePoints = 4096;
    const kDepthDb = 200;
    const kFigures = 7;  // a column's numbers (PlotColumns)
    let tab = 'samples';
    const hidden = new Set();
    let range = null;  // the axis in view, or null for all
    let figures = null;
    let response = null;
    let drag = null;
    let asked = 0;

    function area() {
        const ratio = window.devicePixelRatio || 1;
        const width = canvas.clientWidth;
        const height = canvas.clientHeight;
        canvas.width = Math.round(width * ratio);
        canvas.height = Math.round(height * ratio);
        const font = parseFloat(getComputedStyle(canvas).fontSize) || 12;
        const left = font * 5.5;
        const right = font * 1.5;
        const top = font * 2;
        const bottom = font * 3;
        const plotWidth = Math.max(1, width - left - right);
        const inner = Math.max(2, height - top - bottom - font);
        // The upper pane three fifths, the lower the rest, a line between.
        const upper = {top, height: inner * 0.6};
        const lower = {top: top + inner * 0.6 + font, height: inner * 0.4};
        return {ratio, width, height, font, left, plotWidth, upper, lower};
    }

    // The whole axis: rows 1..count, or frequencies 0..0.5.
    function whole() {
        return tab === 'samples' ? [0, state.rows] : [0, 0.5];
    }
    function view() {
        return range || whole();
    }

    function request() {
        if (!state.rows) {
            figures = null;
            response = null;
            draw();
            return;
        }
        if (tab === 'samples') {
            const a = area();
            const [from, to] = view();
            const first = Math.max(0, Math.floor(from));
            const last = Math.min(state.rows, Math.ceil(to));
            const columns = Math.max(1, Math.min(Math.floor(a.plotWidth), last - first));
            asked = ask({type: 'plot', first, last, columns, choices: choices()}, (m) => {
                if (m.id !== asked) return;
                figures = m.figures ? {first, last, columns, data: m.figures} : null;
                draw();
            });
        } else {
            asked = ask({type: 'response', points: kResponsePoints, choices: choices()}, (m) => {
                if (m.id !== asked) return;
                response = m.error ? null : m;
                $('responseFigures').textContent = m.error || m.figures || '';
                draw();
            });
        }
    }

    // A step of 1, 2 or 5 times a power of ten that gives about `count`
    // ticks over [low, high], and the ticks.
    function ticks(low, high, count) {
        const span = high - low;
        if (!(span > 0) || !isFinite(span)) return [low];
        const rough = span / count;
        const power = Math.pow(10, Math.floor(Math.log10(rough)));
        const step = [1, 2, 5, 10].map((m) => m * power).find((s) => s >= rough);
        const result = [];
        for (let t = Math.ceil(low / step) * step; t <= high + step * 1e-9; t += step) {
            result.push(Math.abs(t) < step * 1e-9 ? 0 : t);
        }
        return result;
    }
    const label = (v) => {
        if (v === 0) return '0';
        const magnitude = Math.abs(v);
        return magnitude >= 1e5 || magnitude < 1e-3 ? v.toExponential(1) :
                                                      String(Number(v.toPrecision(4)));
    };

    function extent(values) {
        let low = Infinity;
        let high = -Infinity;
        for (const v of values) {
            if (Number.isFinite(v)) {
                low = Math.min(low, v);
                high = Math.max(high, v);
            }
        }
        if (!(low <= high)) return [-1, 1];
        if (low === high) return [low - 1, high + 1];
        const pad = (high - low) * 0.05;
        return [low - pad, high + pad];
    }

    // The frame, ticks and title of a pane; returns its value-to-y.
    function pane(g, a, p, [low, high], title) {
        const y = (v) => p.top + p.height - (v - low) / (high - low) * p.height;
        g.strokeStyle = '#aaa';
        g.strokeRect(a.left, p.top, a.plotWidth, p.height);
        g.fillStyle = getComputedStyle(canvas).color;
        g.textAlign = 'right';
        for (const t of ticks(low, high, 4)) {
            g.fillText(label(t), a.left - a.font * 0.3, y(t) + a.font * 0.35);
            g.strokeStyle = '#eee';
            g.beginPath();
            g.moveTo(a.left, y(t));
            g.lineTo(a.left + a.plotWidth, y(t));
            g.stroke();
        }
        g.save();
        g.translate(a.font * 1.1, p.top + p.height / 2);
        g.rotate(-Math.PI / 2);
        g.textAlign = 'center';
        g.fillText(title, 0, 0);
        g.restore();
        return y;
    }

    function draw() {
        const a = area();
        const g = canvas.getContext('2d');
        g.setTransform(a.ratio, 0, 0, a.ratio, 0, 0);
        g.clearRect(0, 0, a.width, a.height);
        g.font = a.font + 'px sans-serif';
        g.lineWidth = 1;
        const colour = getComputedStyle(canvas).color;
        g.fillStyle = colour;
        g.textAlign = 'center';
        g.fillText(modeTitle(), a.left + a.plotWidth / 2, a.font * 1.3);
        const data = tab === 'samples' ? figures : response;
        if (!state.rows || !data) {
            g.strokeStyle = '#aaa';
            g.strokeRect(
                a.left, a.upper.top, a.plotWidth, a.lower.top + a.lower.height - a.upper.top);
            g.fillText(texts.noData, a.left + a.plotWidth / 2, a.upper.top + a.upper.height);
            return;
        }
        const [from, to] = view();
        const x = (v) => a.left + (v - from) / (to - from) * a.plotWidth;
        if (tab === 'samples') {
            drawSamples(g, a, x);
        } else {
            drawResponse(g, a, x);
        }
        // The axis below the lower pane.
        g.fillStyle = colour;
        g.textAlign = 'center';
        const bottom = a.lower.top + a.lower.height;
        const axis = tab === 'samples' ? [from + 1, to] : [from, to];
        for (const t of ticks(axis[0], axis[1], 6)) {
            const at = tab === 'samples' ? x(t - 0.5) : x(t);
            g.fillText(
                tab === 'samples' ? String(Math.round(t)) : label(t), at, bottom + a.font * 1.2);
        }
        g.fillText(
            tab === 'samples' ? texts.rowAxis : texts.frequencyAxis, a.left + a.plotWidth / 2,
            bottom + a.font * 2.5);
        if (drag) {
            g.fillStyle = 'rgba(31, 95, 191, 0.15)';
            g.fillRect(
                Math.min(drag.from, drag.to), a.upper.top, Math.abs(drag.to - drag.from),
                bottom - a.upper.top);
        }
    }

    // Guides in the error pane: where the mode's errors lie.
    function guides() {
        const mode = $('mode').value;
        if (mode === 'trunc') return [-1, 0, 1];
        if (mode === 'floor') return [-1, 0];
        if (mode === 'ceil') return [0, 1];
        return [-0.5, 0.5];
    }

    function drawSamples(g, a, x) {
        const {first, last, columns, data} = figures;
        const rows = last - first;
        const perRow = rows <= columns;
        const column = (c) => data.subarray(c * kFigures, (c + 1) * kFigures);
        const shown = (name) => !hidden.has(name);
        const upperValues = [];
        const errors = [...guides()];
        for (let c = 0; c < columns; ++c) {
            const f = column(c);
            if (Number.isNaN(f[0])) continue;
            if (shown('samples')) upperValues.push(f[0], f[1]);
            if (shown('quantized')) upperValues.push(f[2], f[3]);
            if (shown('error') && !Number.isNaN(f[4])) errors.push(f[4], f[5], 0);
        }
        const yUpper = pane(g, a, a.upper, extent(upperValues), texts.valueAxis);
        const yLower = pane(g, a, a.lower, extent(errors), texts.errorAxis);
        // Column c spans samples first + c*rows/columns onwards; at row scale
        // a column is a row, drawn from its left to its right edge.
        const left = (c) => x(first + c * rows / columns);
        const right = (c) => x(first + (c + 1) * rows / columns);
        const band = (k, y, name, fill) => {
            if (!shown(name)) return;
            g.fillStyle = fill;
            g.strokeStyle = kColours[name];
            for (let c = 0; c < columns; ++c) {
                const f = column(c);
                if (Number.isNaN(f[k])) continue;
                const top = y(f[k + 1]);
                const height = Math.max(1, y(f[k]) - top);
                g.fillRect(left(c), top, Math.max(1, right(c) - left(c)), height);
            }
        };
        if (perRow) {
            if (shown('quantized')) {
                g.strokeStyle = kColours.quantized;
                g.lineWidth = 2;
                g.beginPath();
                for (let c = 0; c < columns; ++c) {
                    const f = column(c);
                    g.moveTo(left(c), yUpper(f[2]));
                    g.lineTo(right(c), yUpper(f[2]));
                }
                g.stroke();
                g.lineWidth = 1;
            }
            if (shown('samples')) {
                g.strokeStyle = kColours.samples;
                g.fillStyle = kColours.samples;
                g.beginPath();
                for (let c = 0; c < columns; ++c) {
                    const middle = (left(c) + right(c)) / 2;
                    const y = yUpper(column(c)[0]);
                    if (c === 0)
                        g.moveTo(middle, y);
                    else
                        g.lineTo(middle, y);
                }
                g.stroke();
                if (right(0) - left(0) >= 6) {
                    for (let c = 0; c < columns; ++c) {
                        g.fillRect((left(c) + right(c)) / 2 - 2, yUpper(column(c)[0]) - 2, 4, 4);
                    }
                }
            }
            if (shown('error')) {
                g.fillStyle = kColours.error;
                for (let c = 0; c < columns; ++c) {
                    const e = column(c)[4];
                    if (Number.isNaN(e)) continue;
                    const top = Math.min(yLower(e), yLower(0));
                    g.fillRect(
                        left(c), top, Math.max(1, right(c) - left(c) - 1),
                        Math.max(1, Math.abs(yLower(e) - yLower(0))));
                }
            }
        } else {
            band(2, yUpper, 'quantized', 'rgba(208, 96, 16, 0.45)');
            band(0, yUpper, 'samples', 'rgba(31, 95, 191, 0.3)');
            band(4, yLower, 'error', 'rgba(32, 144, 64, 0.55)');
        }
        g.strokeStyle = kColours.guide;
        g.setLineDash([4, 4]);
        g.beginPath();
        for (const v of guides()) {
            g.moveTo(a.left, yLower(v));
            g.lineTo(a.left + a.plotWidth, yLower(v));
        }
        g.stroke();
        g.setLineDash([]);
        if (shown('saturated')) {
            g.fillStyle = kColours.saturated;
            const bottom = a.lower.top + a.lower.height;
            for (let c = 0; c < columns; ++c) {
                if (column(c)[6] === 1) {
                    g.fillRect((left(c) + right(c)) / 2 - 3, bottom - 8, 6, 6);
                }
            }
        }
    }

    function drawResponse(g, a, x) {
        const {frequency, values, quantized, difference} = response;
        const shown = (name) => !hidden.has(name);
        let top = -Infinity;
        for (const db of [values, quantized]) {
            for (const level of db)
                if (Number.isFinite(level)) top = Math.max(top, level);
        }
        const floor = Number.isFinite(top) ? top - kDepthDb : -kDepthDb;
        const level = (db) => Math.max(db, floor);
        const clamp = (db) => Math.max(-kDepthDb, Math.min(kDepthDb, db));
        const [from, to] = view();
        const inView = [];
        for (let k = 0; k < frequency.length; ++k) {
            if (frequency[k] >= from && frequency[k] <= to) inView.push(k);
        }
        const upper = [];
        if (shown('samples'))
            for (const k of inView) upper.push(level(values[k]));
        if (shown('quantized'))
            for (const k of inView) upper.push(level(quantized[k]));
        const lower = shown('difference') ? inView.map((k) => clamp(difference[k])) : [];
        const yUpper = pane(g, a, a.upper, extent(upper), texts.levelAxis);
        const yLower = pane(g, a, a.lower, extent(lower.concat([0])), texts.differenceAxis);
        const line = (name, db, y, map) => {
            if (!shown(name)) return;
            g.strokeStyle = kColours[name === 'difference' ? 'error' : name];
            g.beginPath();
            inView.forEach((k, i) => {
                const at = x(frequency[k]);
                const v = y(map(db[k]));
                if (i === 0)
                    g.moveTo(at, v);
                else
                    g.lineTo(at, v);
            });
            g.stroke();
        };
        line('samples', values, yUpper, level);
        line('quantized', quantized, yUpper, level);
        line('difference', difference, yLower, clamp);
    }

    // The legend: a button for each curve of the tab, pressed while shown.
    function legend() {
        const names = tab === 'samples' ? ['samples', 'quantized', 'error', 'saturated'] :
                                          ['samples', 'quantized', 'difference'];
        const box = $('plotLegend');
        box.textContent = '';
        for (const name of names) {
            const button = document.createElement('button');
            button.type = 'button';
            button.className = 'legend';
            button.setAttribute('aria-pressed', String(!hidden.has(name)));
            const mark = document.createElement('span');
            mark.className = 'mark';
            mark.style.background = kColours[name === 'difference' ? 'error' : name];
            button.append(mark, texts[name]);
            button.addEventListener('click', () => {
                if (hidden.has(name))
                    hidden.delete(name);
                else
                    hidden.add(name);
                legend();
                draw();
            });
            box.appendChild(button);
        }
        $('responseRow').hidden = tab !== 'response';
        for (const id of ['samplesTab', 'responseTab']) {
            $(id).setAttribute('aria-selected', String(id === tab + 'Tab'));
        }
    }

    function axisAt(offsetX) {
        const a = area();
        const [from, to] = view();
        const part = Math.max(0, Math.min(1, (offsetX - a.left) / a.plotWidth));
        return from + part * (to - from);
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
        let from = axisAt(Math.min(drag.from, drag.to));
        let to = axisAt(Math.max(drag.from, drag.to));
        drag = null;
        if (tab === 'samples') {
            from = Math.floor(from);
            to = Math.ceil(to);
        }
        const wide = tab === 'samples' ? to - from >= 2 : to - from > 1e-6;
        if (wide) {
            range = [from, to];
            if (tab === 'samples')
                request();
            else
                draw();
        } else {
            draw();
        }
    });
    const showAll = () => {
        range = null;
        if (tab === 'samples')
            request();
        else
            draw();
    };
    canvas.addEventListener('dblclick', showAll);
    canvas.addEventListener('keydown', (event) => {
        if (event.key === 'Escape') showAll();
    });
    for (const [id, name] of [['samplesTab', 'samples'], ['responseTab', 'response']]) {
        $(id).addEventListener('click', () => {
            tab = name;
            range = null;
            legend();
            request();
        });
    }
    $('saveResponse').addEventListener('click', () => {
        if (response) saveText(response.text, 'response');
    });
    new ResizeObserver(() => {
        if ($('plotPanel').open) request();
    }).observe(canvas);
    $('plotPanel').addEventListener('toggle', () => {
        if ($('plotPanel').open) request();
    });
    legend();
    return {
        request() {
            if ($('plotPanel').open) request();
        },
        reset() {
            range = null;
            figures = null;
            response = null;
        },
        relabel() {
            legend();
            draw();
        },
    };
}
