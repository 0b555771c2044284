// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// A script of the page as it goes into the page:
//   node minify.js [--join] OUTPUT INPUT...
// --join puts the inputs one after the other into one function of strict
// mode, so that the page's scripts share their names and no others. Made
// small with Debian's terser (node-terser) where it is found: names are
// shortened within functions and the code compressed; the top level's stay.
'use strict';

const fs = require('node:fs');

const args = process.argv.slice(2);
const join = args[0] === '--join';
const [output, ...inputs] = join ? args.slice(1) : args;
const texts = inputs.map((input) => fs.readFileSync(input, 'utf8'));
const code = join ? '\'use strict\';\n(() => {\n' + texts.join('\n') + '\n})();\n' : texts.join('\n');

let terser = null;
try {
    terser = require('terser');
} catch (error) {
    // Without terser the script goes in as it is.
}
if (!terser) {
    fs.writeFileSync(output, code);
} else {
    terser.minify(code, {compress: true, mangle: true, format: {comments: false}})
        .then((result) => fs.writeFileSync(output, result.code))
        .catch((error) => {
            console.error(`minify.js: ${inputs.join(' ')}: ${error.message || error}`);
            process.exit(1);
        });
}
