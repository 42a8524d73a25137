// Companion's colour numbers: 0xRRGGBB.
'use strict'

const combineRgb = (r, g, b) => ((r & 0xff) << 16) | ((g & 0xff) << 8) | (b & 0xff)

module.exports = { combineRgb }
