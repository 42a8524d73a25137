// One Companion action for every action the program's remote offers.
'use strict'

const noOptions = [
	['forward', 'Forward (start or stop)'],
	['reverse', 'Reverse (start or stop)'],
	['stop', 'Stop'],
	['faster', 'Faster (one step)'],
	['slower', 'Slower (one step)'],
	['top', 'To the top'],
	['end', 'To the end'],
	['show', 'Show the prompt'],
	['close', 'Close the prompt'],
	['nextMarker', 'Next story (marker)'],
	['previousMarker', 'Previous story (marker)'],
	['removeMarker', 'Remove the marker at the reading height'],
]

const switchChoices = (on, off) => [
	{ id: 'toggle', label: 'Switch' },
	{ id: 'on', label: on },
	{ id: 'off', label: off },
]

const switchParameter = (mode) => (mode === 'on' ? true : mode === 'off' ? false : undefined)

// send(action, parameters) runs the action in the program and resolves {ok, message}; a refusal is
// reported through `log`.
function actionDefinitions(send, log = () => {}) {
	const run = async (action, parameters = {}) => {
		const reply = await send(action, parameters)
		if (!reply.ok) log('warn', `Lectavo refused ${action}: ${reply.message}`)
		return reply
	}
	const definitions = {}
	for (const [id, name] of noOptions) definitions[id] = { name, options: [], callback: () => run(id) }
	definitions.speed_set = {
		name: 'Set the speed',
		options: [{ type: 'number', id: 'value', label: 'Speed (−53 reverse to 53 forward)', min: -53, max: 53, default: 10 }],
		callback: (action) => run('speed', { value: Number(action.options.value) }),
	}
	definitions.speed_step = {
		name: 'Change the speed by steps',
		options: [{ type: 'number', id: 'delta', label: 'Steps (negative: slower)', min: -106, max: 106, default: 1 }],
		callback: (action) => run('speed', { delta: Number(action.options.delta) }),
	}
	definitions.toolbar = {
		name: 'Toolbar',
		options: [{ type: 'dropdown', id: 'mode', label: 'Toolbar', default: 'toggle', choices: switchChoices('Hide', 'Show') }],
		callback: (action) => {
			const hidden = switchParameter(action.options.mode)
			return run('toolbar', hidden === undefined ? {} : { hidden })
		},
	}
	definitions.mirror = {
		name: 'Mirror',
		options: [{ type: 'dropdown', id: 'mode', label: 'Mirror', default: 'toggle', choices: switchChoices('Mirrored', 'Not mirrored') }],
		callback: (action) => {
			const on = switchParameter(action.options.mode)
			return run('mirror', on === undefined ? {} : { on })
		},
	}
	definitions.marker = {
		name: 'Go to a story (marker)',
		options: [
			{
				type: 'textinput',
				id: 'story',
				label: 'Name, its first word ("A12"), or its number from 1',
				default: '1',
			},
		],
		callback: (action) => {
			const story = String(action.options.story ?? '').trim()
			// A number alone is the story's place in the running order, counted from 1.
			return /^[1-9][0-9]*$/.test(story) ? run('marker', { index: Number(story) - 1 }) : run('marker', { name: story })
		},
	}
	definitions.setMarker = {
		name: 'Set a marker at the reading height',
		options: [{ type: 'textinput', id: 'name', label: 'Name (empty: the paragraph\'s first words)', default: '' }],
		callback: (action) => {
			const name = String(action.options.name ?? '').trim()
			return run('setMarker', name ? { name } : {})
		},
	}
	return definitions
}

module.exports = { actionDefinitions }
