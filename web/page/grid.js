// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The table, its rows made on request: asked for in blocks; the view shows what has come and asks
// for the rest. The scroll height is capped below the browsers' limits, past which a scroll pixel
// stands for several rows. Made once the page's worker, state and choices are (page.js).
function makeGrid() {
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
    // The first row that the keyboard put in view, while the scroll stays
    // where it put it: a scroll position is a whole pixel or less, and where
    // one stands for several rows it cannot tell which of them is first.
    let pinned = null;

    function visibleRows() {
        return Math.max(1, Math.floor(scroller.clientHeight / rowHeight));
    }
    function scrollRange() {
        return Math.max(0, Math.min(state.rows * rowHeight, kMaxScroll) - scroller.clientHeight);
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

    function firstInView() {
        if (pinned && pinned.scrollTop === scroller.scrollTop) return pinned.row;
        pinned = null;
        return rowAt(scroller.scrollTop);
    }

    function render() {
        const exact = firstInView();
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
        pinned = null;
        // The view as high as the box whatever rows it holds, so that the
        // scroll reaches the range's end, and nothing above the spacer moves
        // for the browser to keep in place.
        view.style.height = scroller.clientHeight + 'px';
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
            const first = Math.max(0, active.row < top ? active.row : active.row - visible + 1);
            scroller.scrollTop = scrollFor(first);
            pinned = {scrollTop: scroller.scrollTop, row: first};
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
            pinned = null;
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
}
