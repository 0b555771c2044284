// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// Makes a script of the page small with Debian's terser (node-terser):
//   node minify.js INPUT OUTPUT
// Names are shortened within functions and the code compressed; the names
// a script shares with others (the top level, the module's VeltralModule)
// stay as they are.
'use strict';

const fs = require('node:fs');
const {minify} = require('terser');

const [input, output] = process.argv.slice(2);
minify(fs.readFileSync(input, 'utf8'), {compress: true, mangle: true, format: {comments: false}})
    .then((result) => fs.writeFileSync(output, result.code))
    .catch((error) => {
        console.error(`minify.js: ${input}: ${error.message || error}`);
        process.exit(1);
    });
