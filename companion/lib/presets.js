// A Stream Deck page for the prompt: run, speed, place, mirror and the time left.
'use strict'

const { combineRgb } = require('./colours')

const black = combineRgb(0, 0, 0)
const white = combineRgb(255, 255, 255)
const green = combineRgb(0, 160, 0)
const blue = combineRgb(0, 80, 200)
const red = combineRgb(200, 0, 0)

function button(category, name, text, actionId, options = {}, feedbacks = []) {
	return {
		type: 'button',
		category,
		name,
		style: { text, size: 'auto', color: white, bgcolor: black },
		// A button that only shows something does nothing when pressed.
		steps: [{ down: actionId ? [{ actionId, options }] : [], up: [] }],
		feedbacks,
	}
}

function presetDefinitions() {
	const scrolling = [{ feedbackId: 'scrolling', options: {}, style: { bgcolor: green, color: white } }]
	return {
		forward: button('Run', 'Forward', 'FWD', 'forward', {}, scrolling),
		reverse: button('Run', 'Reverse', 'REV', 'reverse', {}, scrolling),
		stop: button('Run', 'Stop', 'STOP', 'stop'),
		faster: button('Speed', 'Faster', 'FASTER', 'faster'),
		slower: button('Speed', 'Slower', 'SLOWER', 'slower'),
		speed_up_5: button('Speed', 'Five steps faster', '+5', 'speed_step', { delta: 5 }),
		speed_down_5: button('Speed', 'Five steps slower', '−5', 'speed_step', { delta: -5 }),
		speed_show: button('Speed', 'Speed shown', 'SPEED\\n$(lectavo:speed)', null, {}, [
			{ feedbackId: 'speed', options: { op: 'lt', value: 0 }, style: { bgcolor: blue, color: white } },
		]),
		top: button('Place', 'Top', 'TOP', 'top'),
		end: button('Place', 'End', 'END', 'end'),
		time_left: button('Place', 'Time left', 'LEFT\\n$(lectavo:left)', null, {}, [
			{ feedbackId: 'time_left', options: { seconds: 30 }, style: { bgcolor: red, color: white } },
		]),
		next_story: button('Stories', 'Next story', 'NEXT\\nSTORY', 'nextMarker'),
		previous_story: button('Stories', 'Previous story', 'PREV\\nSTORY', 'previousMarker'),
		story_show: button('Stories', 'Story at the reading height', '$(lectavo:story)\\n$(lectavo:story_left)', null),
		mirror: button('Display', 'Mirror', 'MIRROR', 'mirror', { mode: 'toggle' }, [
			{ feedbackId: 'mirrored', options: {}, style: { bgcolor: blue, color: white } },
		]),
		toolbar: button('Display', 'Toolbar', 'TOOLBAR', 'toolbar', { mode: 'toggle' }),
		show: button('Display', 'Show prompt', 'SHOW', 'show', {}, [
			{ feedbackId: 'shown', options: {}, style: { bgcolor: green, color: white } },
		]),
		close: button('Display', 'Close prompt', 'CLOSE', 'close'),
	}
}

module.exports = { presetDefinitions }
