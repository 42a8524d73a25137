// Button colours from the program's state: scrolling, mirrored, shown, the speed, the time left.
'use strict'

const { combineRgb } = require('./colours')
const { currentStory } = require('./variables')

const green = combineRgb(0, 160, 0)
const red = combineRgb(200, 0, 0)
const blue = combineRgb(0, 80, 200)
const white = combineRgb(255, 255, 255)

const compare = (op, a, b) => (op === 'gt' ? a > b : op === 'lt' ? a < b : a === b)

// getState() gives the latest state the program sent, or null before the first.
function feedbackDefinitions(getState) {
	const state = () => getState() || {}
	return {
		scrolling: {
			type: 'boolean',
			name: 'Scrolling',
			defaultStyle: { bgcolor: green, color: white },
			options: [],
			callback: () => state().scrolling === true,
		},
		mirrored: {
			type: 'boolean',
			name: 'Mirrored',
			defaultStyle: { bgcolor: blue, color: white },
			options: [],
			callback: () => state().mirrored === true,
		},
		shown: {
			type: 'boolean',
			name: 'Prompt shown',
			defaultStyle: { bgcolor: green, color: white },
			options: [],
			callback: () => state().shown === true,
		},
		speed: {
			type: 'boolean',
			name: 'Speed compared',
			defaultStyle: { bgcolor: blue, color: white },
			options: [
				{
					type: 'dropdown',
					id: 'op',
					label: 'Speed is',
					default: 'eq',
					choices: [
						{ id: 'eq', label: 'equal to' },
						{ id: 'gt', label: 'above' },
						{ id: 'lt', label: 'below' },
					],
				},
				{ type: 'number', id: 'value', label: 'Speed', min: -53, max: 53, default: 0 },
			],
			callback: (feedback) =>
				typeof state().speed === 'number' && compare(feedback.options.op, state().speed, Number(feedback.options.value)),
		},
		story: {
			type: 'boolean',
			name: 'Story at the reading height',
			defaultStyle: { bgcolor: green, color: white },
			options: [{ type: 'textinput', id: 'name', label: 'Name, or its first word', default: '' }],
			// The same matching as the program's: any case, the whole name or its first word.
			callback: (feedback) => {
				const story = currentStory(getState())
				const wanted = String(feedback.options.name ?? '').trim().toLowerCase()
				if (!story || !wanted) return false
				const name = story.name.toLowerCase()
				return name === wanted || name.split(/\s+/)[0] === wanted
			},
		},
		time_left: {
			type: 'boolean',
			name: 'Time left below',
			defaultStyle: { bgcolor: red, color: white },
			options: [{ type: 'number', id: 'seconds', label: 'Seconds', min: 0, max: 86400, default: 30 }],
			// No time left to show (speed 0) is not "little time left".
			callback: (feedback) => typeof state().left === 'number' && state().left < Number(feedback.options.seconds),
		},
	}
}

module.exports = { feedbackDefinitions }
