#!/usr/bin/env node
// Writes a smaller copy of one of the web edition's files, for the site: the
// sources stay as they are written.
// usage: node minify.js [--own-names] INPUT OUTPUT
// (INPUT and OUTPUT may be one file).
//
// - .js: terser (Debian's node-terser), compressed in three rounds and with local names
//   shortened; the names at the top of a script stay, since other scripts
//   may use them (a program's factory), unless --own-names says that the
//   script shares nothing but what it puts on `window`.
// - .css: comments and the blanks the syntax does not need go, and colours
//   take their short form where they have one. A blank
//   before a colon, a plus or a minus stays: in a selector it is a
//   descendant combinator, in calc() it is required.
// - .html: runs of blanks become one (a line break where there was one), and
//   each inline script is minified as above. Nothing here is preformatted:
//   the screen's preformatted rows are filled in by suite.js.
"use strict";

const fs = require("fs");
const path = require("path");
const { minify } = require("terser");

async function script(text, ownNames = false) {
  // Three rounds of compression: each finds more once the one before has
  // simplified the code (a hundred bytes of a program's glue, gzipped).
  const result = await minify(text, { compress: { passes: 3 }, mangle: true, toplevel: ownNames,
                                      format: { comments: false } });
  return result.code;
}

function style(text) {
  return text
    .replace(/\/\*[\s\S]*?\*\//g, "")
    .replace(/\s+/g, " ")
    .replace(/\s*([{};,>])\s*/g, "$1")
    .replace(/:\s+/g, ":")
    .replace(/;}/g, "}")
    // Within calc() a product or a quotient needs no blanks (a sum or a
    // difference does), and a number below 1 no leading zero.
    .replace(/calc\([^;{}]*\)/g, (calc) => calc.replace(/ ?([*/]) ?/g, "$1"))
    .replace(/([:( ,])0\.(\d)/g, "$1.$2")
    // A colour whose digits come in equal pairs has a short form: #ffff55 is #ff5.
    .replace(/#([0-9a-f])\1([0-9a-f])\2([0-9a-f])\3\b/gi, "#$1$2$3")
    .trim() + "\n";
}

async function page(text) {
  const parts = text.split(/(<script>[\s\S]*?<\/script>)/);
  const out = [];
  for (const part of parts) {
    const inline = part.match(/^<script>([\s\S]*)<\/script>$/);
    if (inline) out.push("<script>" + (await script(inline[1])) + "</script>");
    else out.push(part.replace(/\s*\n\s*/g, "\n").replace(/[ \t]+/g, " "));
  }
  return out.join("").trim() + "\n";
}

async function main(args) {
  const ownNames = args[0] === "--own-names";
  const [input, output] = ownNames ? args.slice(1) : args;
  if (!input || !output) throw new Error("usage: minify.js [--own-names] INPUT OUTPUT");
  const text = fs.readFileSync(input, "utf8");
  const kinds = { ".js": script, ".css": style, ".html": page };
  const kind = kinds[path.extname(input)];
  if (!kind) throw new Error("no minifier for " + input);
  fs.writeFileSync(output, await kind(text, ownNames));
}

main(process.argv.slice(2)).catch((error) => {
  console.error("minify.js: " + error.message);
  process.exit(1);
});
